#include "passengers/RotateCoin.h"

#include "platform/Time.h"
#include "platform/Transform.h"

namespace ts {

void RotateCoin::Update() {
  transform()->Rotate({0, 0, rotationvalue * Time::timeScale()});
}

void RotateCoin::Describe(ClassBuilder<RotateCoin>& c) {
  c.field("rotationvalue", &RotateCoin::rotationvalue);
}

}  // namespace ts
