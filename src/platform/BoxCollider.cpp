#include "platform/BoxCollider.h"

#include "platform/Transform.h"

namespace ts {

WorldShape BoxCollider::worldShape() const {
  const Transform* t = transform();
  WorldShape shape;
  shape.kind = WorldShape::Kind::Box;
  shape.center = t->TransformPoint(center);
  shape.axes = glm::mat3_cast(t->rotation());
  // A mirrored object (negative scale) has the same box.
  shape.halfSize = glm::abs(size * t->lossyScale()) * 0.5f;
  return shape;
}

void BoxCollider::Describe(ClassBuilder<BoxCollider>& c) {
  c.inherit<Collider>().field("size", &BoxCollider::size);
}

}  // namespace ts
