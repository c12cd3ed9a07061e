// A body that the game moves itself (a train's cars follow the track splines): there is no
// gravity and no push-back, only the bookkeeping that makes its colliders report trigger contacts
// and gives it a velocity that follows its motion.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Physics;

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Every body moves kinematically; a non-kinematic one behaves the same.
  bool isKinematic = true;
  float mass = 1.0f;

  // World metres per second, measured at each fixed step: how far the object moved since the
  // last measurement, divided by the game time of the frames that moved it. Zero in the first
  // step after it is enabled; unchanged while time stands still, as no frame moves it then.
  glm::vec3 velocity() const { return velocity_; }

  // Subclasses that override these must call them: they join and leave the physics world.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(ClassBuilder<Rigidbody>& c);

  // Counts the bodies made, destroyed or marked for destruction: while it stands still, every
  // collider's attachedRigidbody() stays what it was, unless the collider is re-parented.
  static uint64_t changes() { return changes_; }

 private:
  friend class Physics;
  // Called by the world once a fixed step, with the game time at which the frames before the
  // step's own had run (the clock less this frame's step).
  void Measure(double movedUntil);

  glm::vec3 velocity_{0.0f};
  glm::vec3 lastPosition_{0.0f};
  double lastTime_ = 0;    // game time up to which lastPosition_ had moved
  bool measured_ = false;  // lastPosition_ holds the position of an earlier step
  Physics* world_ = nullptr;
  static uint64_t changes_;
};

}  // namespace ts
