/*
 * Leads a vehicle along a path by giving its NavigationAgent one waypoint at a time; the agent
 * does the moving while Update watches the distance left, once StartMove has found an agent and a
 * non-empty path.
 */
#include "platform/motion/NavWaypointMover.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/motion/NavigationAgent.h"
#include "platform/motion/WaypointEventCodec.h"
#include "platform/motion/WaypointPath.h"

namespace ts {

void NavWaypointMover::Start() {
  if (moveOnStart) StartMove();
}

void NavWaypointMover::StartMove() {
  agent_ = GetComponent<NavigationAgent>();
  const int count = path ? path->count() : 0;
  if (agent_ == nullptr || count == 0) return;
  moving_ = true;
  currentPoint = -1;
  // A startPoint of 7 on a path of 4 waypoints becomes 3.
  HeadFor(std::clamp(startPoint, 0, count - 1));
}

void NavWaypointMover::Stop() {
  moving_ = false;
  // Clears only the destination: the agent still brakes at its own deceleration, so the vehicle
  // rolls on briefly.
  if (agent_ != nullptr) agent_->ResetPath();
}

void NavWaypointMover::ChangeSpeed(float speed) {
  if (NavigationAgent* agent = GetComponent<NavigationAgent>()) agent->speed = speed;
}

void NavWaypointMover::HeadFor(int index) {
  next_ = index;
  agent_->SetDestination(path->Point(index));
}

void NavWaypointMover::Update() {
  if (!moving_ || path == nullptr || agent_ == nullptr) return;
  const int count = path->count();
  if (next_ >= count) return Stop();
  if (agent_->remainingDistance() > arrivalRadius) return;
  const int reached = next_;
  currentPoint = reached;
  if (reached + 1 < count) {
    HeadFor(reached + 1);
  } else if (loop) {
    HeadFor(0);
  } else {
    Stop();
  }
  // Called after the next leg is set, so a handler's Stop or StartMove is not overwritten; the
  // constant false lets the remaining calls run even then.
  CallWaypointEvents(events, reached, [] { return false; });
}

void NavWaypointMover::Describe(ClassBuilder<NavWaypointMover>& c) {
  c.TS_FIELDS(NavWaypointMover, path, startPoint, loop, moveOnStart, arrivalRadius, events,
              currentPoint)
      .TS_OPS(NavWaypointMover, StartMove, Stop, ChangeSpeed);
}

}  // namespace ts
