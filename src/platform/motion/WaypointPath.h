// A walking path: its waypoints are its child objects, in order. Passengers and road vehicles are
// moved along such paths by a WaypointMover.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class WaypointPath : public Component {
 public:
  // The world position of waypoint `index` now (the path may ride along with a train); `index`
  // is within count().
  glm::vec3 Point(int index) const;
  int count() const;

  static void Describe(ClassBuilder<WaypointPath>& c);
};

}  // namespace ts
