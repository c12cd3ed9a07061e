/*
 * Places the camera twice a frame: Update puts it on the marker, and LateUpdate damps position and
 * up direction before SightLine shortens the line of sight. Both velocities and the reach carry
 * over between frames, so each late step builds on the one before.
 */
#include "gameplay/ChaseCam.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace ts {

namespace {
const glm::vec3 kWorldUp{0, 1, 0};
}  // namespace

void ChaseCam::Start() {
  LookAt = GameObject::FindWithTag("campos");
  MoveTo = GameObject::FindWithTag("terget");
  RollTo = MoveTo;
}

glm::vec3 ChaseCam::RollUp() const {
  return RollTo ? RollTo->transform()->up() : kWorldUp;
}

void ChaseCam::Update() {
  Transform* self = transform();
  if (MoveTo != nullptr) self->SetPosition(MoveTo->transform()->position());
  if (LookAt != nullptr) self->LookAt(LookAt->transform()->position(), RollUp());
}

void ChaseCam::LateUpdate() {
  Transform* self = transform();
  const float dt = Time::deltaTime();
  if (MoveTo != nullptr) {
    self->SetPosition(Mathf::SmoothDamp(self->position(), MoveTo->transform()->position(),
                                        mVelocity, ChaseTime, dt));
  }
  if (LookAt == nullptr) return;
  const glm::vec3 look = LookAt->transform()->position();
  // The share of the chase time this frame covers: 0.02 s of 0.5 s gives 0.04. A time of zero
  // gives 1 and avoids the division.
  const float pace = ChaseTime > 0.0f ? dt / ChaseTime : 1.0f;
  mReach = SightLine::Keep(*self, look, mReach, pace);
  const glm::vec3 up =
      RollTo ? Mathf::SmoothDamp(self->up(), RollUp(), mRollVelocity, ChaseTime, dt) : kWorldUp;
  // Turning comes last, so the camera aims from its final place.
  self->LookAt(look, up);
}

void ChaseCam::Describe(ClassBuilder<ChaseCam>& c) {
  c.TS_FIELDS(ChaseCam, LookAt, MoveTo, RollTo, ChaseTime, mVelocity, mRollVelocity, mReach);
}

}  // namespace ts
