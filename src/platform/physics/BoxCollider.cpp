/*
 * Builds the box's world shape from its edge lengths and transform.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Registry.h"

namespace ts {

WorldShape BoxCollider::worldShape() const {
  glm::vec3 scale;
  WorldShape shape = Place(WorldShape::Kind::Box, scale);
  // An edge of -4 at scale 2 gives half extent 4.
  shape.halfSize = glm::abs(size_) * scale * 0.5f;
  return shape;
}

void BoxCollider::SetSize(glm::vec3 edges) {
  size_ = edges;
  // Without this the world would keep the old shape.
  ShapeChanged();
}

void BoxCollider::Describe(ClassBuilder<BoxCollider>& c) {
  c.inherit<Collider>().field(TS_NAMED(BoxCollider, size), &BoxCollider::SetSize);
}

}  // namespace ts
