#include "gameplay/TiltLever.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Input.h"
#include "platform/ui/Slider.h"

namespace ts {

void TiltLever::Start() {
  sensitivity = Prefs::GetFloat("tiltsens", 1.0f);
  if (lever) position_ = set_ = lever->value();
}

void TiltLever::Update() {
  const std::optional<float> tilt = Input::tilt();
  // Written as a negated test so that a NaN sensitivity also switches tilt off.
  if (lever == nullptr || !tilt || !(sensitivity > 0)) return;
  if (!rested_) {
    rested_ = true;
    rest_ = *tilt;
  }
  // Moved by a finger, a key or the game since: tilt goes on from there.
  if (lever->value() != set_) position_ = lever->value();
  const float beyond = std::abs(*tilt - rest_) - deadZone;
  if (lever->held() || beyond <= 0) return;
  const float range = lever->maxValue - lever->minValue;
  // The share of full tilt is capped at 1. With the default settings, 12.5 degrees past the dead
  // zone is half of fullTilt, so a lever ranging over 1 moves 0.25 a second.
  const float rate = std::min(beyond / fullTilt, 1.0f) * sensitivity * range / travelSeconds;
  // The slider may run from a higher minValue to a lower maxValue, and clamp needs its bounds in
  // order.
  const float low = std::min(lever->minValue, lever->maxValue);
  const float high = std::max(lever->minValue, lever->maxValue);
  position_ =
      std::clamp(position_ + std::copysign(rate, *tilt - rest_) * Time::deltaTime(), low, high);
  lever->SetValue(position_);
  // Read back rather than copied from position_: if the lever rounds to a notch, the next frame
  // would otherwise take the difference for a move by someone else.
  set_ = lever->value();
}

void TiltLever::Describe(ClassBuilder<TiltLever>& c) {
  c.TS_FIELDS(TiltLever, lever, deadZone, fullTilt, travelSeconds, sensitivity);
}

}  // namespace ts
