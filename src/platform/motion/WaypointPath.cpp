#include "platform/motion/WaypointPath.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace ts {

std::vector<glm::vec3> WaypointPath::Points() const {
  std::vector<glm::vec3> points;
  const GameObject* self = gameObject();
  if (self == nullptr) return points;
  for (int i = 0; i < self->childCount(); ++i)
    points.push_back(self->child(i)->transform()->position());
  return points;
}

int WaypointPath::count() const {
  return gameObject() ? gameObject()->childCount() : 0;
}

void WaypointPath::Describe(ClassBuilder<WaypointPath>&) {}

}  // namespace ts
