#include "passengers/WalkCycle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ts {

namespace {

constexpr float kPi = 3.14159265f;
// Slower than this over the ground and the figure counts as standing.
constexpr float kWalkingSpeed = 0.2f;
// A jump further than this in one frame is a walker put somewhere (onto a seat, into the train),
// not a step.
constexpr float kLongestStep = 1.0f;
// Seconds for the swing to grow to its full width or die away.
constexpr float kEase = 0.25f;
// Seated: the thighs forward onto the seat, the figure lowered onto it.
constexpr float kSeatedLegs = -80;
constexpr float kSeatDrop = 0.45f;

const std::string kSit = "sit";

}  // namespace

void WalkCycle::Awake() {
  const char* names[] = {"LegL", "LegR", "ArmL", "ArmR"};
  for (int k = 0; k < 4; ++k) {
    GameObject* limb = gameObject()->FindChild(names[k]);
    limbs_[k] = limb != nullptr ? limb->transform() : nullptr;
  }
  const GameObject* walker = gameObject()->parent();
  walker_ = walker != nullptr ? walker->transform() : transform();
  animator_ = walker != nullptr ? walker->GetComponent<Animator>() : nullptr;
  last_ = walker_->localPosition();
  rest_ = transform()->localPosition();
}

void WalkCycle::LateUpdate() {
  const float dt = Time::deltaTime();
  const glm::vec3 now = walker_->localPosition();
  const float moved = glm::length(glm::vec2(now.x - last_.x, now.z - last_.z));
  last_ = now;
  if (dt <= 0) return;
  const bool walking = moved < kLongestStep && moved > kWalkingSpeed * dt;
  if (moved < kLongestStep) phase_ = std::fmod(phase_ + moved / stride * kPi, 2 * kPi);
  const float ease = std::min(1.0f, dt / kEase);
  amount_ += ((walking ? 1.0f : 0.0f) - amount_) * ease;
  const bool seated = animator_ != nullptr && animator_->GetBool(kSit) && !walking;
  transform()->SetLocalPosition(rest_ - glm::vec3(0, seated ? kSeatDrop : 0, 0));
  if (seated) {
    Pose({kSeatedLegs, kSeatedLegs, 0, 0});
    return;
  }
  // Each leg swings against the other, and each arm against the leg on its side.
  const float angle = std::sin(phase_) * swing * amount_;
  Pose({angle, -angle, -0.8f * angle, 0.8f * angle});
}

void WalkCycle::Pose(const std::array<float, 4>& angles) {
  for (int k = 0; k < 4; ++k) {
    if (limbs_[k] == nullptr || Holds(k, angles[k])) continue;
    limbs_[k]->SetLocalEulerAngles({angles[k], 0, 0});
    posedDegrees_[k] = angles[k];
    posedTurn_[k] = limbs_[k]->localRotation();
    posed_[k] = true;
  }
}

// Compared bit for bit: -0 and +0 degrees make turns that differ in their bits, and something
// else may have turned the limb since.
bool WalkCycle::Holds(int k, float degrees) const {
  if (!posed_[k] || std::memcmp(&degrees, &posedDegrees_[k], sizeof degrees) != 0) return false;
  const glm::quat now = limbs_[k]->localRotation();
  return std::memcmp(&now, &posedTurn_[k], sizeof now) == 0;
}

void WalkCycle::Describe(ClassBuilder<WalkCycle>& c) {
  c.TS_FIELDS(WalkCycle, stride, swing);
}

}  // namespace ts
