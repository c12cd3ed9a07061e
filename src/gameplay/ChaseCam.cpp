#include "gameplay/ChaseCam.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ts {

namespace {
const glm::vec3 kWorldUp{0, 1, 0};
// Colliders skipped on the way out (the train's own cars, vehicles) before giving up looking.
constexpr int kMostSkipped = 8;
// How far past a skipped collider's surface the next cast starts, inside it, so it is not met
// again.
constexpr float kSkipStep = 1e-3f;
// Close enough to the marker, in metres, to take it again; the easing out never quite arrives.
constexpr float kSettled = 0.01f;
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
  KeepInSight(look);
  const glm::vec3 up =
      RollTo ? Mathf::SmoothDamp(self->up(), RollUp(), mRollVelocity, ChaseTime, dt) : kWorldUp;
  self->LookAt(look, up);
}

// The camera eases in when scenery comes between (at four times the chase's pace, so the view is
// soon clear again) and out when it has gone. Where easing in would leave it inside the rock it
// goes in front of it at once: the line of sight can sweep across a wall's end at a tunnel's mouth,
// and a view from inside a solid is worse than a jump.
void ChaseCam::KeepInSight(glm::vec3 look) {
  Transform* self = transform();
  const glm::vec3 arm = self->position() - look;
  const float length = glm::length(arm);
  if (length <= 0.0f) return;
  const glm::vec3 direction = arm / length;
  const float free = FreeReach(look, direction, length);
  const float from = std::min(mReach, length);
  const float pace = ChaseTime > 0.0f ? Time::deltaTime() / ChaseTime : 1.0f;
  if (free < from) {
    const float eased = Mathf::Lerp(from, free, std::min(1.0f, 4.0f * pace));
    mReach = InsideScenery(look, look + direction * eased) ? free : eased;
  } else if (from < length) {
    mReach = Mathf::Lerp(from, free, std::min(1.0f, pace));
  }
  if (mReach >= length - kSettled) {
    mReach = kClearReach;
    return;
  }
  self->SetPosition(look + direction * mReach);
}

bool ChaseCam::NextScenery(glm::vec3& from, glm::vec3 to, RaycastHit& hit) const {
  const glm::vec3 step = glm::normalize(to - from) * kSkipStep;
  for (int skipped = 0; skipped <= kMostSkipped; ++skipped) {
    if (!Physics::Linecast(from, to, hit, false)) return false;
    from = hit.point + step;
    if (IsScenery(*hit.collider)) return true;
  }
  return false;
}

// The distance along the line of sight the camera may go out to: up to `length` when nothing is
// in the way, else short of the first scenery met by kClearance from its surface.
float ChaseCam::FreeReach(glm::vec3 look, glm::vec3 direction, float length) const {
  glm::vec3 from = look;
  RaycastHit hit;
  if (!NextScenery(from, look + direction * length, hit)) return length;
  // A surface met at a glancing angle needs more of the line to keep the same clearance.
  const float facing = std::max(-glm::dot(direction, hit.normal), 0.1f);
  return std::max(0.0f, glm::distance(look, hit.point) - kClearance / facing);
}

// Whether `point` lies inside scenery that the line from `look` to it enters: seen back from the
// point, such a collider is not met, as the ray starts inside it.
bool ChaseCam::InsideScenery(glm::vec3 look, glm::vec3 point) const {
  glm::vec3 from = look;
  RaycastHit hit;
  RaycastHit back;
  while (glm::distance(from, point) > kSkipStep && NextScenery(from, point, hit)) {
    if (!Physics::Raycast(*hit.collider, point, look - point, back, glm::distance(look, point))) {
      return true;
    }
  }
  return false;
}

// Standing scenery: not a trigger, carried by no body, and not part of what the camera rides on.
bool ChaseCam::IsScenery(const Collider& collider) const {
  if (collider.isTrigger || collider.attachedRigidbody() != nullptr) return false;
  return collider.transform()->root() != transform()->root();
}

void ChaseCam::Describe(ClassBuilder<ChaseCam>& c) {
  c.field(TS_NAMED(ChaseCam, LookAt))
      .field(TS_NAMED(ChaseCam, MoveTo))
      .field(TS_NAMED(ChaseCam, RollTo))
      .field(TS_NAMED(ChaseCam, ChaseTime))
      .field(TS_NAMED(ChaseCam, mVelocity))
      .field(TS_NAMED(ChaseCam, mRollVelocity))
      .field(TS_NAMED(ChaseCam, mReach));
}

}  // namespace ts
