#include "platform/physics/Collider.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace ts {

namespace {
uint64_t nextSerial = 0;
}  // namespace

bool Bounds::Intersects(const Bounds& other) const {
  return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
         other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
}

Bounds WorldShape::bounds() const {
  glm::vec3 reach{radius};
  if (kind == Kind::Box) {
    // How far the turned box reaches along each world axis.
    const glm::mat3 turned(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2]));
    reach = turned * halfSize;
  }
  return {center - reach, center + reach};
}

Collider::Collider() : serial_(nextSerial++) {}

Collider::~Collider() {
  if (world_ != nullptr) world_->Remove(this);
}

// From one walk up the parents for the matrix and one for the rotation: shapes are placed for
// every query and every step, so this is the hot path of the physics world.
WorldShape Collider::Place(WorldShape::Kind kind, glm::vec3& scale) const {
  const Transform* t = transform();
  const glm::mat4 toWorld = t->localToWorldMatrix();
  WorldShape shape;
  shape.kind = kind;
  shape.center = glm::vec3(toWorld * glm::vec4(center_, 1.0f));
  shape.axes = glm::mat3_cast(t->rotation());
  // Each scaled local axis measured along its turned unit axis, as the lossy scale is.
  for (int i = 0; i < 3; ++i) scale[i] = std::abs(glm::dot(shape.axes[i], glm::vec3(toWorld[i])));
  return shape;
}

Rigidbody* Collider::attachedRigidbody() const {
  return GetComponentInParent<Rigidbody>();
}

void Collider::SetCenter(glm::vec3 offset) {
  center_ = offset;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_ != nullptr) world_->MarkStale(this);
}

void Collider::Awake() {
  if (worldShape().kind == WorldShape::Kind::None) {
    Log::Write("Collider on \"" + gameObject()->path() +
               "\" has no shape and touches nothing; use BoxCollider or SphereCollider");
  }
}

void Collider::OnEnable() {
  if (worldShape().kind == WorldShape::Kind::None) return;
  Physics::Of(Engine::Current()).Add(this);
  Watch(transform());
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->Remove(this);
  Watch(nullptr);
}

void Collider::Describe(ClassBuilder<Collider>& c) {
  c.TS_FIELDS(Collider, isTrigger).field(TS_NAMED(Collider, center), &Collider::SetCenter);
}

}  // namespace ts
