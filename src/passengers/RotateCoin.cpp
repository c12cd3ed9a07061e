/*
 * Turns the object every frame by rotationvalue times the time scale; with a scale of 0.5, 4
 * degrees become 2.
 */
#include "passengers/RotateCoin.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ts {

void RotateCoin::Update() {
  transform()->Rotate({0, 0, rotationvalue * Time::timeScale()});
}

void RotateCoin::Describe(ClassBuilder<RotateCoin>& c) {
  c.field(TS_NAMED(RotateCoin, rotationvalue));
}

}  // namespace ts
