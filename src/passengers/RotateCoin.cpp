#include "passengers/RotateCoin.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ts {

void RotateCoin::Update() {
  // Per frame at 60 fps, scaled by the frame's game time: still while the game is paused, and
  // as fast a second at any rate.
  transform()->Rotate({0, 0, rotationvalue * Time::referenceFrames()});
}

void RotateCoin::Describe(ClassBuilder<RotateCoin>& c) {
  c.TS_FIELDS(RotateCoin, rotationvalue);
}

}  // namespace ts
