// Drives a road vehicle along a WaypointPath through its NavigationAgent: the agent steers to one
// waypoint after the other, and the operations the scene wires to a waypoint run when the vehicle
// comes within `arrivalRadius` of it (a vehicle checks the signal head of its lane there).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/motion/WaypointMover.h"

namespace ts {

class NavigationAgent;
class WaypointPath;

class NavWaypointMover : public Component {
 public:
  WaypointPath* path = nullptr;
  int startPoint = 0;
  bool loop = false;  // after the last waypoint, on to the first again
  bool moveOnStart = true;
  float arrivalRadius = 2;
  std::vector<WaypointEvent> events;
  int currentPoint = -1;  // the waypoint last reached; -1 before the first

  void StartMove();
  void Stop();
  // The vehicle's travel speed: the agent's speed.
  void ChangeSpeed(float speed);
  bool moving() const { return moving_; }

  void Start() override;
  void Update() override;

  static void Describe(ClassBuilder<NavWaypointMover>& c);

 private:
  void HeadFor(int index);

  NavigationAgent* agent_ = nullptr;
  bool moving_ = false;
  int next_ = 0;
};

}  // namespace ts
