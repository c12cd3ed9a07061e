#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace ts {

Rigidbody::~Rigidbody() {
  if (world_ != nullptr) world_->Remove(this);
}

void Rigidbody::OnEnable() {
  // A body switched off and on again has not moved "during" the time it was away.
  measured_ = false;
  velocity_ = glm::vec3(0.0f);
  Physics::Of(Engine::Current()).Add(this);
}

void Rigidbody::OnDisable() {
  if (world_ != nullptr) world_->Remove(this);
}

void Rigidbody::Measure(float step) {
  const glm::vec3 now = transform()->position();
  velocity_ = measured_ ? (now - lastPosition_) / step : glm::vec3(0.0f);
  lastPosition_ = now;
  measured_ = true;
}

void Rigidbody::Describe(ClassBuilder<Rigidbody>& c) {
  c.field(TS_NAMED(Rigidbody, isKinematic)).field(TS_NAMED(Rigidbody, mass));
}

}  // namespace ts
