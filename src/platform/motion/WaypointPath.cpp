/*
 * Reads the waypoints from the child objects on each call and stores none.
 */
#include "platform/motion/WaypointPath.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace ts {

glm::vec3 WaypointPath::Point(int index) const {
  return gameObject()->child(index)->transform()->position();
}

// Without an object the path counts as empty, so WaypointMover::StartMove ignores it.
int WaypointPath::count() const {
  return gameObject() ? gameObject()->childCount() : 0;
}

void WaypointPath::Describe(ClassBuilder<WaypointPath>&) {}

}  // namespace ts
