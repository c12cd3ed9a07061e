// How scene data writes a waypoint event, for the registry: include it in a .cpp that describes
// waypoint events.
#pragma once

#include <string>

#include "platform/core/Registry.h"
#include "platform/motion/WaypointMover.h"

namespace ts {

template <>
struct FieldCodec<WaypointEvent> {
  static const char* TypeName() { return "a waypoint event {\"index\", \"calls\"}"; }
  static std::string Load(WaypointEvent& f, const Json& j, LoadContext& ctx,
                          const std::string& pointer);
  static Value Read(const WaypointEvent& f) { return {static_cast<double>(f.index)}; }
  static void Forget(WaypointEvent& f, const Doomed& d) {
    FieldCodec<std::vector<OpBinding>>::Forget(f.calls, d);
  }
};

}  // namespace ts
