// Moves its object along a WaypointPath at a steady speed, one waypoint after the other, and calls
// the operations the scene wires to a waypoint when the object reaches it (a passenger sits down
// at its seat, turns round outside). The path variant: straight lines between waypoints, no
// steering.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/core/OpBinding.h"

namespace ts {

class WaypointPath;

// The operations called when the mover reaches waypoint `index` of its path (the index as the
// path stores it, whichever way the path is run).
struct WaypointEvent {
  int index = 0;
  std::vector<OpBinding> calls;
};

// Runs the operations wired to waypoint `pathIndex`, in order, until `interrupted` says a handler
// stopped or restarted the mover.
void CallWaypointEvents(const std::vector<WaypointEvent>& events, int pathIndex,
                        const std::function<bool()>& interrupted);

class WaypointMover : public Component {
 public:
  WaypointPath* path = nullptr;
  float speed = 1.5f;  // world units per second of game time
  // Where a run starts, counted along the run: with `reverse` the run goes from the path's last
  // waypoint back to its first, so 0 is then the last waypoint.
  int startPoint = 0;
  bool reverse = false;
  bool moveOnStart = false;
  bool rotateToPath = true;  // face the way it walks (turning about the vertical only)
  std::vector<WaypointEvent> events;
  // The waypoint last reached, counted along the run as `startPoint` is; -1 before the first.
  int currentPoint = -1;

  // Starts a run at `startPoint`: the object heads from where it stands to that waypoint, then on
  // along the path. Without a path, or with an empty one, the request is ignored. A start point
  // outside the path is clamped onto it. Starting switches a disabled mover on again.
  void StartMove();
  void Stop();
  bool moving() const { return moving_; }

  void Start() override;
  void Update() override;

  static void Describe(ClassBuilder<WaypointMover>& c);

 private:
  int RunToPath(int runIndex, int count) const;
  void Arrive(int runIndex, int count);

  bool moving_ = false;
  int next_ = 0;  // the waypoint it heads for, counted along the run
  int runs_ = 0;  // bumped by every start and stop, so a handler's restart is not overrun
};

}  // namespace ts
