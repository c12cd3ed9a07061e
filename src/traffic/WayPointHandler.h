// Scripted traffic: drives its own object along a chain of waypoints (the children of
// `WayPoints`), steering smoothly toward each, and switches itself off after the last. It runs the
// chain once; switching it on again afterwards does nothing.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class WayPointHandler : public Component {
 public:
  GameObject* WayPoints = nullptr;  // its children, in order, are the waypoints
  float MoveSpeed = 0;
  float RotationSpeed = 1.0f;
  int posNo = 0;

  void Start() override;
  void Update() override;

  static void Describe(ClassBuilder<WayPointHandler>& c);

 private:
  float WPdistance = 0;
  glm::vec3 TargetPoint{0};
  int pointer = 0;
  glm::quat TargetRotation{1, 0, 0, 0};
  bool finished_ = false;
};

}  // namespace ts
