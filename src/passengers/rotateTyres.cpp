/*
 * Applies a cached turn every frame; the NaN that turnSpeed_ starts with equals no speed, so the
 * first Update builds the turn.
 */
#include "passengers/rotateTyres.h"

#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace ts {

void rotateTyres::Update() {
  if (speed != turnSpeed_) {
    turn_ = QuatFromEuler({speed, 0, 0});
    turnSpeed_ = speed;
  }
  transform()->Rotate(turn_);
}

void rotateTyres::Describe(ClassBuilder<rotateTyres>& c) {
  c.field(TS_NAMED(rotateTyres, speed));
}

}  // namespace ts
