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
}  // namespace

void NavigationAgent::SetDestination(glm::vec3 destination) {
  destination_ = destination;
  hasDestination_ = true;
}

float NavigationAgent::remainingDistance() const {
  return hasDestination_ ? glm::length(Flat(destination_ - transform()->position())) : 0.0f;
}

glm::vec3 NavigationAgent::velocity() const {
  return transform()->forward() * currentSpeed_;
}

void NavigationAgent::Update() {
  const float dt = Time::deltaTime();
  const bool driving = hasDestination_ && !isStopped && remainingDistance() > stoppingDistance;
  const float wanted = driving ? speed : 0.0f;
  const float gap = wanted - currentSpeed_;
  currentSpeed_ += gap > 0 ? std::min(gap, acceleration * dt) : std::max(gap, -deceleration * dt);
  if (!driving && currentSpeed_ <= 0) return;

  Transform* self = transform();
  if (hasDestination_) {
    const glm::vec3 to = Flat(destination_ - self->position());
    const glm::vec3 ahead = Flat(self->forward());
    if (glm::length(to) > 1e-4f && glm::length(ahead) > 1e-4f) {
      const glm::vec3 a = glm::normalize(ahead);
      const glm::vec3 b = glm::normalize(to);
      const float angle = glm::degrees(std::atan2(a.x * b.z - a.z * b.x, glm::dot(a, b)));
      const float turn = std::clamp(angle, -angularSpeed * dt, angularSpeed * dt);
      // `angle` is measured from the heading to the target; a turn of -angle about +y swings the
      // heading onto it.
      self->Rotate(glm::vec3(0, 1, 0), -turn, Transform::Space::World);
    }
  }
  // Never overshoot the destination in one long frame.
  const float step =
      std::min(currentSpeed_ * dt, hasDestination_ ? remainingDistance() : currentSpeed_ * dt);
  self->SetPosition(self->position() + Flat(self->forward()) * step);
}

void NavigationAgent::Describe(ClassBuilder<NavigationAgent>& c) {
  c.field(TS_NAMED(NavigationAgent, speed))
      .field(TS_NAMED(NavigationAgent, angularSpeed))
      .field(TS_NAMED(NavigationAgent, acceleration))
      .field(TS_NAMED(NavigationAgent, deceleration))
      .field(TS_NAMED(NavigationAgent, stoppingDistance))
      .field(TS_NAMED(NavigationAgent, isStopped));
}

}  // namespace ts
