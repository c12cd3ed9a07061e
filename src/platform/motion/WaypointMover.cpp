#include "platform/motion/WaypointMover.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/motion/WaypointEventCodec.h"
#include "platform/motion/WaypointPath.h"

namespace ts {

std::string FieldCodec<WaypointEvent>::Load(WaypointEvent& f, const Json& j, LoadContext& ctx,
                                            const std::string& pointer) {
  if (!j.is_object()) return pointer + ": expected " + TypeName() + ", got " + JsonTypeName(j);
  for (const auto& [key, value] : j.items()) {
    if (key != "index" && key != "calls")
      return pointer + "/" + key + ": unknown key \"" + key + "\"";
  }
  if (!j.contains("index")) return pointer + ": a waypoint event needs \"index\"";
  std::string error = FieldCodec<int>::Load(f.index, j["index"], ctx, pointer + "/index");
  if (!error.empty()) return error;
  if (f.index < 0) return pointer + "/index: a waypoint index is 0 or more";
  if (!j.contains("calls")) return pointer + ": a waypoint event needs \"calls\"";
  return FieldCodec<std::vector<OpBinding>>::Load(f.calls, j["calls"], ctx, pointer + "/calls");
}

void WaypointMover::Start() {
  if (moveOnStart) StartMove();
}

void WaypointMover::StartMove() {
  const int count = path ? path->count() : 0;
  if (count == 0) return;
  // A run moves the object whether or not the mover was switched off meanwhile: a seated
  // passenger's mover is switched off and later started again to walk it out.
  SetEnabled(true);
  ++runs_;
  moving_ = true;
  currentPoint = -1;
  next_ = std::clamp(startPoint, 0, count - 1);
}

void WaypointMover::Stop() {
  ++runs_;
  moving_ = false;
}

int WaypointMover::RunToPath(int runIndex, int count) const {
  return reverse ? count - 1 - runIndex : runIndex;
}

void WaypointMover::Update() {
  if (!moving_ || path == nullptr) return;
  Transform* self = transform();
  float budget = speed * Time::deltaTime();
  // Several waypoints may be passed in one long frame; each one is still reached in turn. The
  // count is read again each time: a waypoint's handler may change the path.
  while (moving_ && budget > 0 && next_ < path->count()) {
    const int count = path->count();
    const glm::vec3 target = path->Point(RunToPath(next_, count));
    const glm::vec3 here = self->position();
    const glm::vec3 toTarget = target - here;
    const float distance = glm::length(toTarget);
    const glm::vec3 flat{toTarget.x, 0.0f, toTarget.z};
    if (rotateToPath && glm::length(flat) > 1e-4f) {
      self->LookAt(here + flat);
    }
    if (distance > budget) {
      self->SetPosition(here + toTarget * (budget / distance));
      return;
    }
    self->SetPosition(target);
    budget -= distance;
    Arrive(next_, count);
  }
}

void WaypointMover::Arrive(int runIndex, int count) {
  const int run = runs_;
  currentPoint = runIndex;
  next_ = runIndex + 1;
  if (next_ >= count) moving_ = false;
  CallWaypointEvents(events, RunToPath(runIndex, count), [this, run] { return runs_ != run; });
}

void CallWaypointEvents(const std::vector<WaypointEvent>& events, int pathIndex,
                        const std::function<bool()>& interrupted) {
  // Walked in place, not copied (a copy per waypoint reached would cost the frame heap blocks):
  // the wiring is only written when the scene loads, and a load or a destruction a handler asks
  // for waits for the frame's end, so the list outlives the calls.
  for (const WaypointEvent& event : events) {
    if (event.index != pathIndex) continue;
    for (const OpBinding& call : event.calls) {
      call.Call();
      if (interrupted()) return;
    }
  }
}

void WaypointMover::Describe(ClassBuilder<WaypointMover>& c) {
  c.TS_FIELDS(WaypointMover, path, speed, startPoint, reverse, moveOnStart, rotateToPath, events,
              currentPoint)
      .TS_OPS(WaypointMover, StartMove, Stop);
}

}  // namespace ts
