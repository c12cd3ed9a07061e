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

// The game moves bodies in its frame updates, which come after the fixed steps of their frame: a
// step sees the motion of the frames before its own, so the distance since the last measurement
// was covered in the game time those frames took. That is the clock as it stood before this
// frame's step was added, not as it stands now: with uneven frames the two differ by a whole
// frame, and the speed read would swing with the frame times. A second step in the same frame
// has seen no frame pass and keeps what the first one measured.
void Rigidbody::Measure(double movedUntil) {
  const glm::vec3 now = transform()->position();
  if (!measured_) {
    velocity_ = glm::vec3(0.0f);
  } else if (movedUntil > lastTime_) {
    velocity_ = (now - lastPosition_) / static_cast<float>(movedUntil - lastTime_);
  } else {
    return;
  }
  lastPosition_ = now;
  lastTime_ = movedUntil;
  measured_ = true;
}

void Rigidbody::Describe(ClassBuilder<Rigidbody>& c) {
  c.TS_FIELDS(Rigidbody, isKinematic, mass);
}

}  // namespace ts
