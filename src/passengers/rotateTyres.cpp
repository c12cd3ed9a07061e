#include "passengers/rotateTyres.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ts {

void rotateTyres::Update() {
  // Real time, not game time: the tyres keep turning behind a paused game, as they always have.
  const float degrees = speed * Time::unscaledReferenceFrames();
  if (degrees != turnDegrees_) {
    turn_ = QuatFromEuler({degrees, 0, 0});
    turnDegrees_ = degrees;
  }
  transform()->Rotate(turn_);
}

void rotateTyres::Describe(ClassBuilder<rotateTyres>& c) {
  c.TS_FIELDS(rotateTyres, speed);
}

}  // namespace ts
