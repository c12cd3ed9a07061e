/*
 * Derives a world-space sphere from a local radius and the object's scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"

namespace ts {

WorldShape SphereCollider::worldShape() const {
  glm::vec3 scale;
  WorldShape shape = Place(WorldShape::Kind::Sphere, scale);
  // Place has filled `scale` by now; radius -0.5 under scale (1, 3, 2) gives 1.5.
  shape.radius = std::abs(radius_) * std::max(scale.x, std::max(scale.y, scale.z));
  return shape;
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  // Physics tests a cached shape, so a new radius must be announced.
  ShapeChanged();
}

void SphereCollider::Describe(ClassBuilder<SphereCollider>& c) {
  c.inherit<Collider>().field(TS_NAMED(SphereCollider, radius), &SphereCollider::SetRadius);
}

}  // namespace ts
