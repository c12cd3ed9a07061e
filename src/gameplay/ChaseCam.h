// A camera that rides on a marker and looks at another: it takes the marker's place at once in
// the normal step and eases towards it, critically damped, in the late step, so it follows a
// moving train without jitter. Where scenery stands between the look-at point and the marker (the
// rock at a tunnel's mouth, its walls inside), the camera moves in along its line of sight to stay
// in front of it, and eases back out once the view is clear. Transforms are held as their scene
// objects.
#pragma once

#include <glm/glm.hpp>

#include "gameplay/SightLine.h"
#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class ChaseCam : public Component {
 public:
  GameObject* LookAt = nullptr;  // the point looked at
  GameObject* MoveTo = nullptr;  // the marker whose position the camera takes
  GameObject* RollTo = nullptr;  // the marker whose up direction the camera takes
  float ChaseTime = 0.5f;        // seconds of smoothing of position and up direction
  glm::vec3 mVelocity{0.0f};
  glm::vec3 mRollVelocity{0.0f};
  // How far from the look-at point the camera may stand while scenery pulls it in; unlimited
  // while the view is clear.
  float mReach = kClearReach;

  static constexpr float kClearReach = SightLine::kClearReach;
  static constexpr float kClearance = SightLine::kClearance;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  static void Describe(ClassBuilder<ChaseCam>& c);

 private:
  glm::vec3 RollUp() const;
};

}  // namespace ts
