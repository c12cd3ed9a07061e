// A road vehicle's driver: steers its object toward a destination on the ground plane, turning at
// a limited rate and speeding up or slowing down toward its set speed. There is no road mesh: it
// drives straight at the destination, which the waypoint chain keeps close.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class NavigationAgent : public Component {
 public:
  float speed = 8;           // the speed it drives at, world units per second
  float angularSpeed = 120;  // degrees per second
  float acceleration = 8;    // world units per second, per second
  float deceleration = 40;   // braking, the same unit: drivers stop harder than they pull away
  float stoppingDistance = 0;
  bool isStopped = false;

  void SetDestination(glm::vec3 destination);
  void ResetPath() { hasDestination_ = false; }
  bool hasPath() const { return hasDestination_; }
  glm::vec3 destination() const { return destination_; }
  float remainingDistance() const;
  // The speed it moves at now, which lags `speed` by its acceleration.
  float currentSpeed() const { return currentSpeed_; }
  glm::vec3 velocity() const;

  void Update() override;

  static void Describe(ClassBuilder<NavigationAgent>& c);

 private:
  glm::vec3 destination_{0};
  bool hasDestination_ = false;
  float currentSpeed_ = 0;
};

}  // namespace ts
