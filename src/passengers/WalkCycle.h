// A walking figure's stride: swings its legs (and, the other way, its arms) about their hips and
// shoulders while the figure's walker moves over the ground, at one step for every `stride`
// metres, and lets them come to rest when it stands. A walker riding in the train moves with it,
// not over its floor, so only the walker's own place within what carries it counts. While the
// walker's animator says it sits, the legs bend forward onto the seat.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Animator;
class Transform;

class WalkCycle : public Component {
 public:
  // Metres walked for one step of each leg.
  float stride = 0.7f;
  // Degrees each leg swings forward and back at its fullest.
  float swing = 28;

  void Awake() override;
  void LateUpdate() override;

  // How far into its stride the figure is, radians; and how much of a full swing it takes now.
  float phase() const { return phase_; }
  float amount() const { return amount_; }

  static void Describe(ClassBuilder<WalkCycle>& c);

 private:
  // Degrees about each limb's own x axis: LegL, LegR, ArmL, ArmR.
  void Pose(const std::array<float, 4>& angles);
  // Whether limb k already holds the turn Pose gave it for exactly these degrees: a figure
  // standing still or seated keeps its pose frame after frame, and its turns are not worked out
  // from the angles again.
  bool Holds(int k, float degrees) const;

  Transform* limbs_[4] = {};  // LegL, LegR, ArmL, ArmR
  // What Pose last gave each limb: the degrees and the turn they made.
  float posedDegrees_[4] = {};
  glm::quat posedTurn_[4] = {};
  bool posed_[4] = {};
  Animator* animator_ = nullptr;
  glm::vec3 last_{0.0f};
  glm::vec3 rest_{0.0f};
  const Transform* walker_ = nullptr;
  float phase_ = 0;
  float amount_ = 0;
};

}  // namespace ts
