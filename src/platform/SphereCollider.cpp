/*
 * Gives the physics a sphere in world space and registers the collider's radius with the class
 * system.
 */
#include "platform/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"

namespace ts {

WorldShape SphereCollider::worldShape() const {
  const Transform* t = transform();
  const glm::vec3 scale = glm::abs(t->lossyScale());
  WorldShape shape;
  shape.kind = WorldShape::Kind::Sphere;
  shape.center = t->TransformPoint(center);
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, -3, 2) gives
  // 1.5.
  shape.radius = std::abs(radius) * std::max(scale.x, std::max(scale.y, scale.z));
  return shape;
}

void SphereCollider::Describe(ClassBuilder<SphereCollider>& c) {
  c.inherit<Collider>().field("radius", &SphereCollider::radius);
}

}  // namespace ts
