// Where a scene object is: its position, rotation and scale relative to its parent, and its place
// in the scene hierarchy. World values are worked out on demand by walking up the parents, so a
// carriage attached to a moving locomotive follows it without any bookkeeping.
//
// Axes: +X is right, +Y is up, +Z is forward. Angles are in degrees. Euler angles turn about Z
// first, then X, then Y, so yaw (Y) is always about the world-up axis of the parent, whatever the
// pitch and roll; positive yaw turns forward toward right.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace ts {

class GameObject;
class Transform;
class IdentityPass;

// Someone who keeps something worked out from a transform's place in the world (a collider's shape
// in the physics world) and must hear when that place may have changed: the transform or any of
// its ancestors moved, turned, was scaled or was re-parented. Told once per change after each
// Transform::MarkSeen, so a watcher should keep its own note of being out of date.
class TransformWatcher {
 public:
  virtual void WorldPlaceChanged() = 0;

 protected:
  TransformWatcher() = default;
  ~TransformWatcher();
  TransformWatcher(const TransformWatcher&) = delete;
  TransformWatcher& operator=(const TransformWatcher&) = delete;
  // Starts (or, with nullptr, stops) hearing of `transform`'s changes.
  void Watch(Transform* transform);

 private:
  friend class Transform;
  Transform* watched_ = nullptr;
  TransformWatcher* next_ = nullptr;  // the next watcher of the same transform
};

class Transform {
 public:
  enum class Space { Self, World };

  explicit Transform(GameObject* owner);
  // Leaves no pointer to itself behind: the parent forgets it, and the children become roots that
  // keep their place in the world.
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  // Hierarchy
  Transform* parent() const { return parent_; }
  // Moves this transform under `newParent` (nullptr makes it a root) as its last child. Refuses,
  // returning false and changing nothing, when that would make it its own ancestor. With
  // `worldPositionStays` the world position, rotation and scale are kept (scale as far as the new
  // parent's axes can express it); otherwise the local values are kept and the object moves.
  bool SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A scene build knows how many children are coming; one block instead of a regrowth per few.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  // A root has sibling index 0 and cannot be reordered.
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the valid range
  bool IsChildOf(const Transform* ancestor) const;
  Transform* root();

  // Local values, relative to the parent. localRotation is expected to stay a unit quaternion.
  // Every change goes through the setters, so the watchers hear of it.
  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 local) {
    localPosition_ = local;
    identity_ = IsIdentity();
    Changed();
  }
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat local) {
    localRotation_ = local;
    identity_ = IsIdentity();
    Changed();
  }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 local) {
    localScale_ = local;
    identity_ = IsIdentity();
    Changed();
  }

  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  // World values
  glm::vec3 position() const;
  void SetPosition(glm::vec3 world);
  glm::quat rotation() const;
  void SetRotation(glm::quat world);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  // The world scale along this transform's own axes. Exact unless a rotated child sits under a
  // non-uniformly scaled parent, where the world shape is skewed and no per-axis scale fits.
  glm::vec3 lossyScale() const;
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  // Directions turn with the rotations only; scale does not stretch them.
  glm::vec3 TransformDirection(glm::vec3 local) const;
  glm::vec3 InverseTransformDirection(glm::vec3 world) const;

  // Motion. In Space::Self deltas and axes are along this transform's own axes (a unit step is a
  // unit in the world, whatever the scale); in Space::World they are world axes.
  void Translate(glm::vec3 delta, Space relativeTo = Space::Self);
  void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(glm::vec3 axis, float degrees, Space relativeTo = Space::Self);
  // The same turn every frame need not be rebuilt from angles every frame.
  void Rotate(const glm::quat& turn, Space relativeTo = Space::Self) {
    ApplyRotation(turn, relativeTo);
  }
  // Swings the object about a world axis through a world point, turning it with the swing.
  void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
  // Turns forward toward `worldTarget`, with up as close to `worldUp` as possible. When looking
  // straight along `worldUp`, the old forward becomes up, as a camera tilting down would do.
  void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});

  // The watchers of this transform have read its place in the world: the next change to it or to
  // an ancestor is told to them again.
  void MarkSeen();
  // Counts every change of parent of any transform: while it stands still, no ancestry changed.
  static uint64_t parentChanges() { return parentChanges_; }

 private:
  friend class TransformWatcher;
  // A change is told down the subtree once; a transform already marked changed has told its
  // whole subtree, so this stays cheap for objects that move every frame. The invariant: a
  // changed transform has only changed descendants.
  void Changed() {
    if (!changed_) TellChanged();
  }
  void TellChanged();
  // Whether this transform's own step is exactly no step at all: no offset, no turn, unit scale
  // (with zeros that are +0). Levels that only group objects (a level's root, its traffic) are
  // such steps, and the walks up the parents pass over them: for finite values with no -0 the
  // arithmetic of such a step gives back exactly what went in, bit for bit, so passing over it
  // changes nothing but the time.
  bool IsIdentity() const;
  // This transform's own step between its local space and its parent's space.
  glm::vec3 LocalToParentVector(glm::vec3 v) const;
  glm::vec3 ParentToLocalVector(glm::vec3 v) const;
  // Scaled and rotated through the whole chain, without translation.
  glm::vec3 VectorToWorld(glm::vec3 local) const;
  glm::vec3 VectorFromWorld(glm::vec3 world) const;
  // The walks from the world down, carrying what is known of the value passing identity steps.
  glm::vec3 PointFromWorld(glm::vec3 world, IdentityPass& pass) const;
  glm::vec3 VectorFromWorld(glm::vec3 world, IdentityPass& pass) const;
  // A world direction expressed in the parent's space, ready to add to localPosition.
  glm::vec3 WorldVectorToParent(glm::vec3 world) const;
  void ApplyRotation(const glm::quat& turn, Space relativeTo);
  glm::vec3 LookUpHint(glm::vec3 direction, glm::vec3 worldUp) const;
  void Detach();
  void Attach(Transform* newParent);
  void KeepWorldPose(glm::vec3 worldPosition, const glm::quat& worldRotation,
                     const glm::vec3 (&worldAxes)[3]);

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  TransformWatcher* watchers_ = nullptr;
  bool identity_ = true;  // IsIdentity(), kept by the setters
  bool changed_ = false;  // changed since the watchers of it or of a descendant last looked
  static uint64_t parentChanges_;
};

// Euler angles (degrees, Z then X then Y) to a rotation and back. EulerFromQuat returns each angle
// in [0, 360), with pitch kept within 90 degrees of level; straight up or down, roll reads 0.
glm::quat QuatFromEuler(glm::vec3 degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace ts
