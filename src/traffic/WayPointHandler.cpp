/*
 * Moves an object through waypoints by steering. Each Update picks the current target, turns part
 * of the way toward it and steps along the new facing, so the path curves. Once finished_ is set,
 * Update only switches the component off.
 */
#include "traffic/WayPointHandler.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ts {

void WayPointHandler::Start() {
  if (WayPoints == nullptr || posNo < 0 || posNo >= WayPoints->childCount()) {
    Log::Write("WayPointHandler on \"" + gameObject()->name() + "\": no waypoint " +
               std::to_string(posNo) + " to start from");
    finished_ = true;
    SetEnabled(false);
    return;
  }
  const Transform* start = WayPoints->transform()->GetChild(posNo);
  transform()->SetPosition(start->position());
  transform()->SetRotation(start->rotation());
  pointer = posNo;
}

void WayPointHandler::Update() {
  if (finished_) {
    SetEnabled(false);
    return;
  }
  Transform* self = transform();
  WPdistance =
      glm::distance(self->position(), WayPoints->transform()->GetChild(pointer)->position());
  // With three children, coming within 5 units of index 2 makes pointer 3 and ends the run.
  if (WPdistance <= 5.0f) {
    ++pointer;
    if (pointer >= WayPoints->childCount()) {
      finished_ = true;
      SetEnabled(false);
      return;
    }
  }
  TargetPoint = WayPoints->transform()->GetChild(pointer)->position() - self->position();
  // Normalizing a zero vector would yield NaN; the rotation is kept instead.
  if (glm::length(TargetPoint) > 1e-5f) {
    TargetRotation = glm::quatLookAtLH(glm::normalize(TargetPoint), glm::vec3(0, 1, 0));
    // At RotationSpeed 1, a 0.02 s frame covers 2% of the remaining turn; the clamp prevents
    // overshoot.
    const float t = std::clamp(Time::deltaTime() * RotationSpeed, 0.0f, 1.0f);
    self->SetRotation(glm::slerp(self->rotation(), TargetRotation, t));
  }
  self->SetPosition(self->position() + self->forward() * (Time::deltaTime() * MoveSpeed));
}

void WayPointHandler::Describe(ClassBuilder<WayPointHandler>& c) {
  c.TS_FIELDS(WayPointHandler, WayPoints, MoveSpeed, RotationSpeed, posNo);
}

}  // namespace ts
