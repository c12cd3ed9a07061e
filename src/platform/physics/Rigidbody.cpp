#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace ts {

uint64_t Rigidbody::changes_ = 0;

Rigidbody::Rigidbody() {
  ++changes_;
}

Rigidbody::~Rigidbody() {
  ++changes_;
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

// Its colliders stop seeing it as theirs from here, before the component is gone.
void Rigidbody::OnDestroy() {
  ++changes_;
}

// The game moves bodies in its frame updates, so the distance since the last measurement was
// covered in the game time of the frames between the two, which is not one fixed step: at 60
// frames a second a step sees 1/60 s of motion, and sometimes two frames' worth. A second step in
// the same frame has seen no frame pass and keeps what the first one measured.
void Rigidbody::Measure(double gameTime) {
  const glm::vec3 now = transform()->position();
  if (!measured_) {
    velocity_ = glm::vec3(0.0f);
  } else if (gameTime > lastTime_) {
    velocity_ = (now - lastPosition_) / static_cast<float>(gameTime - lastTime_);
  } else {
    return;
  }
  lastPosition_ = now;
  lastTime_ = gameTime;
  measured_ = true;
}

void Rigidbody::Describe(ClassBuilder<Rigidbody>& c) {
  c.field(TS_NAMED(Rigidbody, isKinematic)).field(TS_NAMED(Rigidbody, mass));
}

}  // namespace ts
