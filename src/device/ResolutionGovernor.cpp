#include "device/ResolutionGovernor.h"

#include <algorithm>
#include <cmath>

namespace ts {

namespace {

// Pixel counts go as the square of the scale: a step of a sixteenth keeps the change of cost
// near an eighth at each decision, and whole sixteenths keep the target's size from creeping.
constexpr float kStep = 1.0f / 16;

}  // namespace

float ResolutionGovernor::Next(float seconds) {
  if (!(seconds > 0)) return scale_;
  spent_ += seconds;
  ++frames_;
  if (spent_ < kWindow) return scale_;
  const float average = spent_ / static_cast<float>(frames_);
  spent_ = 0;
  frames_ = 0;
  float wanted = scale_;
  if (average > kSlow) {
    // Far too slow: as many steps as the pixels over budget ask for, at once.
    const float fits = scale_ * std::sqrt(kSlow / average);
    wanted = std::min(scale_ - kStep, std::floor(fits / kStep) * kStep);
  } else if (average < kRelaxed) {
    wanted = scale_ + kStep;
  }
  scale_ = std::clamp(wanted, kLowest, kHighest);
  return scale_;
}

}  // namespace ts
