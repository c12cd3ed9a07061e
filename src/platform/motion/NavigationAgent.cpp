#include "platform/motion/NavigationAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ts {

namespace {
glm::vec3 Flat(glm::vec3 v) {
  return {v.x, 0.0f, v.z};
}

float FlatDistance(glm::vec3 from, glm::vec3 to) {
  return glm::length(Flat(to - from));
}
}  // namespace

void NavigationAgent::SetDestination(glm::vec3 destination) {
  destination_ = destination;
  hasDestination_ = true;
}

float NavigationAgent::remainingDistance() const {
  return hasDestination_ ? FlatDistance(transform()->position(), destination_) : 0.0f;
}

glm::vec3 NavigationAgent::velocity() const {
  return transform()->forward() * currentSpeed_;
}

// The agent's place is read once: turning does not move it, and reading it walks the parents.
void NavigationAgent::Update() {
  const float dt = Time::deltaTime();
  Transform* self = transform();
  const glm::vec3 at = self->position();
  const float remaining = hasDestination_ ? FlatDistance(at, destination_) : 0.0f;
  const bool driving = hasDestination_ && !isStopped && remaining > stoppingDistance;
  const float wanted = driving ? speed : 0.0f;
  const float gap = wanted - currentSpeed_;
  currentSpeed_ += gap > 0 ? std::min(gap, acceleration * dt) : std::max(gap, -deceleration * dt);
  if (!driving && currentSpeed_ <= 0) return;

  if (hasDestination_) {
    const glm::vec3 to = Flat(destination_ - at);
    const glm::quat heading = self->rotation();
    const glm::vec3 ahead = Flat(heading * glm::vec3(0, 0, 1));
    if (glm::length(to) > 1e-4f && glm::length(ahead) > 1e-4f) {
      const glm::vec3 a = glm::normalize(ahead);
      const glm::vec3 b = glm::normalize(to);
      const float angle = glm::degrees(std::atan2(a.x * b.z - a.z * b.x, glm::dot(a, b)));
      const float turn = std::clamp(angle, -angularSpeed * dt, angularSpeed * dt);
      // `angle` is measured from the heading to the target; a turn of -angle about +y swings the
      // heading onto it.
      // Turned about the world's up from the heading already read: a world-space Rotate would
      // walk the parents for it again.
      self->SetRotation(glm::angleAxis(glm::radians(-turn), glm::vec3(0, 1, 0)) * heading);
    }
  }
  // Never overshoot the destination in one long frame.
  const float step = std::min(currentSpeed_ * dt, hasDestination_ ? remaining : currentSpeed_ * dt);
  self->SetPosition(at + Flat(self->forward()) * step);
}

void NavigationAgent::Describe(ClassBuilder<NavigationAgent>& c) {
  c.TS_FIELDS(NavigationAgent, speed, angularSpeed, acceleration, deceleration, stoppingDistance,
              isStopped);
}

}  // namespace ts
