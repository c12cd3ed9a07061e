// A walking path: its waypoints are its child objects, in order. Passengers and road vehicles are
// moved along such paths by a WaypointMover.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class WaypointPath : public Component {
 public:
  // World positions of the waypoints now (the path may ride along with a train).
  std::vector<glm::vec3> Points() const;
  int count() const;

  static void Describe(ClassBuilder<WaypointPath>& c);
};

}  // namespace ts
