// The base of every collider: a shape on a scene object that takes part in trigger contacts and
// ray casts while it is enabled and its object is active. A trigger volume (isTrigger) reports the
// bodies that enter, stay in and leave it; a solid one only blocks rays. The base class itself has
// no shape: scenes use BoxCollider or SphereCollider.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/core/Transform.h"

namespace ts {

class Physics;
class Rigidbody;

// An axis-aligned box in world space, the quick first check before exact shapes are compared.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  // Boxes that only touch intersect.
  bool Intersects(const Bounds& other) const;
};

// Where a collider's shape stands in the world now.
struct WorldShape {
  enum class Kind { None, Box, Sphere };
  Kind kind = Kind::None;
  glm::vec3 center{0.0f};
  glm::mat3 axes{1.0f};      // a box's unit axes in the world, as columns
  glm::vec3 halfSize{0.0f};  // a box's half extents along those axes
  float radius = 0.0f;       // a sphere's radius

  Bounds bounds() const;
};

// The physics world keeps each collider's shape where it last stood and works it out again only
// when its transform (or an ancestor) or its own size changes, so every value that shapes it is
// set through a setter.
class Collider : public Component, private TransformWatcher {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  // Offset of the shape from the object, in its local space.
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 offset);

  // The Rigidbody on this object or on its nearest ancestor that has one; null for a static
  // collider. Contacts are heard on that body's object too.
  Rigidbody* attachedRigidbody() const;
  // The shape as the transforms stand now (not as of the last fixed step).
  virtual WorldShape worldShape() const { return {}; }
  Bounds bounds() const { return worldShape().bounds(); }
  // Creation order; contacts and their events go in this order, so runs repeat exactly.
  uint64_t serial() const { return serial_; }

  // Subclasses that override these must call them: they join and leave the physics world.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(ClassBuilder<Collider>& c);

 protected:
  // Subclasses call it when a value of their shape changes.
  void ShapeChanged();
  // The shape's kind, centre and axes where the object stands now, and the size of the object's
  // scale along those axes (a mirrored object has the same shape).
  WorldShape Place(WorldShape::Kind kind, glm::vec3& scale) const;

 private:
  friend class Physics;
  void WorldPlaceChanged() override { ShapeChanged(); }

  glm::vec3 center_{0.0f};
  uint64_t serial_;
  Physics* world_ = nullptr;  // the world this collider is in, while it takes part
  // The world's note of where the shape stands, kept by the world while the collider takes part.
  WorldShape shape_;
  Bounds bounds_;
  Rigidbody* body_ = nullptr;  // attachedRigidbody(), looked up again when bodies or parents change
  int leaf_ = -1;              // its place in the world's tree; -1 while not in it
  bool stale_ = false;         // the shape may have changed since the world noted it
};

}  // namespace ts
