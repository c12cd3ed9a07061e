// Draws a chain of waypoints (its object's children, in order) in the scene viewer: a line from
// each to the next, a cyan sphere at the first, a green one at the last, cubes between. The
// running game draws none of it.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

struct Gizmo {
  enum Kind { Line, Sphere, Cube };
  Kind kind;
  glm::vec3 from;  // the centre of a sphere or cube
  glm::vec3 to;    // the end of a line
  float size;      // sphere radius or cube edge
  glm::vec4 color;
};

class GizmosWayPointShower : public Component {
 public:
  glm::vec4 GizmosColor{1, 1, 0, 1};

  std::vector<Gizmo> Gizmos() const;
  // The same drawing for any chain of waypoints: the children of `chain`, in order.
  static std::vector<Gizmo> ChainOf(const GameObject& chain, glm::vec4 color);

  static void Describe(ClassBuilder<GizmosWayPointShower>& c);
};

}  // namespace ts
