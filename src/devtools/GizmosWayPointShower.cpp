/*
 * Turns an object's children into a flat list of shapes for a viewer to draw. Each child adds a
 * line to its successor, if it has one, and then a marker at its own position; an object without
 * children gives an empty list.
 */
#include "devtools/GizmosWayPointShower.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace ts {

std::vector<Gizmo> GizmosWayPointShower::Gizmos() const {
  return ChainOf(*gameObject(), GizmosColor);
}

std::vector<Gizmo> GizmosWayPointShower::ChainOf(const GameObject& chain, glm::vec4 color) {
  constexpr glm::vec4 kCyan{0, 1, 1, 1};
  constexpr glm::vec4 kGreen{0, 1, 0, 1};
  std::vector<Gizmo> gizmos;
  const int count = chain.childCount();
  for (int i = 0; i < count; ++i) {
    const glm::vec3 at = chain.child(i)->transform()->position();
    if (i + 1 < count) {
      gizmos.push_back({Gizmo::Line, at, chain.child(i + 1)->transform()->position(), 0, color});
    }
    // The test for the first comes first, so a lone child is a cyan sphere and no green one
    // appears. Three children give line, cyan sphere, line, cube, green sphere.
    if (i == 0) {
      gizmos.push_back({Gizmo::Sphere, at, at, 1, kCyan});
    } else if (i == count - 1) {
      gizmos.push_back({Gizmo::Sphere, at, at, 1, kGreen});
    } else {
      gizmos.push_back({Gizmo::Cube, at, at, 1, color});
    }
  }
  return gizmos;
}

void GizmosWayPointShower::Describe(ClassBuilder<GizmosWayPointShower>& c) {
  c.TS_FIELDS(GizmosWayPointShower, GizmosColor);
}

}  // namespace ts
