#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace ts {

namespace {

constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// An object scaled to zero on some axis (a common way to hide it) has no inverse there. Mapping
// that axis to 0 keeps positions finite instead of spreading NaN through every child.
glm::vec3 SafeReciprocal(glm::vec3 scale) {
  glm::vec3 result(0.0f);
  for (int i = 0; i < 3; ++i) result[i] = scale[i] == 0.0f ? 0.0f : 1.0f / scale[i];
  return result;
}

// Wraps into [0, 360). The second check matters: a tiny negative angle plus 360 rounds to exactly
// 360 in float.
float NormalizeDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

// A zero axis would give a NaN rotation; turning about nothing does nothing.
glm::quat AxisRotation(glm::vec3 axis, float degrees) {
  const float length = glm::length(axis);
  if (length == 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(glm::radians(degrees), axis / length);
}

bool IsPlusZero(float v) {
  return v == 0.0f && !std::signbit(v);
}

// A value that a step of no offset, turn or scale gives back unchanged: every component finite
// (0 times an infinity is not 0) and no -0 (the step's zero terms may turn it into +0).
bool PassesIdentity(float v) {
  return std::isfinite(v) && !(v == 0.0f && std::signbit(v));
}
bool PassesIdentity(glm::vec3 v) {
  return PassesIdentity(v.x) && PassesIdentity(v.y) && PassesIdentity(v.z);
}
bool PassesIdentity(const glm::quat& q) {
  return PassesIdentity(q.w) && PassesIdentity(q.x) && PassesIdentity(q.y) && PassesIdentity(q.z);
}
// An identity step's matrix times this one: each element is itself plus zero terms.
bool PassesIdentity(const glm::mat4& m) {
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      if (!PassesIdentity(m[column][row])) return false;
    }
  }
  return true;
}

}  // namespace

// Whether the value a walk carries passes its identity steps, asked once however many such steps
// come in a row: the value only changes at a step that is not passed over, which calls Forget.
class IdentityPass {
 public:
  template <class Value>
  bool Passes(const Value& value) {
    if (known_ < 0) known_ = PassesIdentity(value) ? 1 : 0;
    return known_ == 1;
  }
  void Forget() { known_ = -1; }

 private:
  signed char known_ = -1;
};

glm::quat QuatFromEuler(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

// Rotation = Ry * Rx * Rz, whose matrix has -sin(x) at row 1, column 2 and cos(x) * (sin z, cos z)
// in row 1, columns 0 and 1. Pitch and roll are read from that row; yaw is then solved from what
// is left, so the three angles always rebuild the rotation even when pitch is near straight up or
// down and roll on its own is lost in rounding. Double precision keeps that solve clean.
glm::vec3 EulerFromQuat(const glm::quat& q) {
  const glm::dquat unit = glm::normalize(glm::dquat(q.w, q.x, q.y, q.z));
  const glm::dmat3 m = glm::mat3_cast(unit);  // m[column][row]
  const double cosPitch = std::hypot(m[0][1], m[1][1]);
  const double pitch = std::atan2(-m[2][1], cosPitch);
  const double roll = cosPitch > 1e-6 ? std::atan2(m[0][1], m[1][1]) : 0.0;
  const glm::dquat yawOnly = unit * glm::inverse(glm::angleAxis(roll, glm::dvec3(0.0, 0.0, 1.0))) *
                             glm::inverse(glm::angleAxis(pitch, glm::dvec3(1.0, 0.0, 0.0)));
  const double yaw = 2.0 * std::atan2(yawOnly.y, yawOnly.w);
  return {NormalizeDegrees(static_cast<float>(glm::degrees(pitch))),
          NormalizeDegrees(static_cast<float>(glm::degrees(yaw))),
          NormalizeDegrees(static_cast<float>(glm::degrees(roll)))};
}

Transform::Transform(GameObject* owner) : owner_(owner) {}

bool Transform::IsIdentity() const {
  const glm::vec3& p = localPosition_;
  const glm::quat& r = localRotation_;
  return IsPlusZero(p.x) && IsPlusZero(p.y) && IsPlusZero(p.z) && r.w == 1.0f && IsPlusZero(r.x) &&
         IsPlusZero(r.y) && IsPlusZero(r.z) && localScale_ == glm::vec3(1.0f);
}

TransformWatcher::~TransformWatcher() {
  Watch(nullptr);
}

void TransformWatcher::Watch(Transform* transform) {
  if (transform == watched_) return;
  if (watched_ != nullptr) {
    TransformWatcher** link = &watched_->watchers_;
    while (*link != this) link = &(*link)->next_;
    *link = next_;
  }
  watched_ = transform;
  next_ = nullptr;
  if (transform != nullptr) {
    next_ = transform->watchers_;
    transform->watchers_ = this;
  }
}

Transform::~Transform() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
  Detach();
  while (watchers_ != nullptr) watchers_->Watch(nullptr);
}

// ---- Hierarchy ----

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return true;
  if (newParent != nullptr && newParent->IsChildOf(this)) return false;
  if (!worldPositionStays) {
    Detach();
    Attach(newParent);
    if (owner_ != nullptr) owner_->ActiveStateChanged();
    return true;
  }
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldAxes[3] = {VectorToWorld(kRight), VectorToWorld(kUp),
                                  VectorToWorld(kForward)};
  Detach();
  Attach(newParent);
  if (owner_ != nullptr) owner_->ActiveStateChanged();
  KeepWorldPose(worldPosition, worldRotation, worldAxes);
  return true;
}

// Position and rotation can always be kept exactly. For scale, the local axes the world shape
// needs are worked out under the new parent, and each axis takes the length of that shape along
// it, which is exact whenever the shape is representable at all.
void Transform::KeepWorldPose(glm::vec3 worldPosition, const glm::quat& worldRotation,
                              const glm::vec3 (&worldAxes)[3]) {
  SetPosition(worldPosition);
  SetRotation(worldRotation);
  const glm::vec3 unitAxes[3] = {kRight, kUp, kForward};
  glm::vec3 scale;
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 axisInParent = parent_ ? parent_->VectorFromWorld(worldAxes[i]) : worldAxes[i];
    scale[i] = glm::dot(localRotation_ * unitAxes[i], axisInParent);
  }
  SetLocalScale(scale);
}

void Transform::Detach() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

uint64_t Transform::parentChanges_ = 0;

void Transform::Attach(Transform* newParent) {
  ++parentChanges_;
  parent_ = newParent;
  if (newParent != nullptr) newParent->children_.push_back(this);
  Changed();
}

void Transform::TellChanged() {
  changed_ = true;
  for (TransformWatcher* w = watchers_; w != nullptr; w = w->next_) w->WorldPlaceChanged();
  for (Transform* child : children_) child->Changed();
}

// A transform not marked changed has no changed ancestor, so the walk stops there.
void Transform::MarkSeen() {
  for (Transform* t = this; t != nullptr && t->changed_; t = t->parent_) t->changed_ = false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Rotating in place keeps the vector's storage, so reordering never allocates.
void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  const auto from = siblings.begin() + GetSiblingIndex();
  const auto to = siblings.begin() + std::clamp(index, 0, parent_->childCount() - 1);
  if (to < from) {
    std::rotate(to, from, from + 1);
  } else {
    std::rotate(from, from + 1, to + 1);
  }
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

Transform* Transform::root() {
  Transform* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  return top;
}

// ---- Local and world values ----

glm::vec3 Transform::localEulerAngles() const {
  return EulerFromQuat(localRotation_);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
  SetLocalRotation(QuatFromEuler(degrees));
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
  glm::quat world = localRotation_;
  IdentityPass pass;
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) {
    if (t->identity_ && pass.Passes(world)) continue;
    world = t->localRotation_ * world;
    pass.Forget();
  }
  return world;
}

// Under parents that add up to no turn at all (grouping levels, a train's unturned car) undoing
// their turn gives back exactly what goes in, for the values that pass identity steps; its
// division and product are left out then.
void Transform::SetRotation(glm::quat world) {
  if (parent_ == nullptr) {
    SetLocalRotation(glm::normalize(world));
    return;
  }
  const glm::quat above = parent_->rotation();
  const bool noTurnAbove = above.w == 1.0f && IsPlusZero(above.x) && IsPlusZero(above.y) &&
                           IsPlusZero(above.z) && PassesIdentity(world);
  SetLocalRotation(glm::normalize(noTurnAbove ? world : glm::inverse(above) * world));
}

glm::vec3 Transform::eulerAngles() const {
  return EulerFromQuat(rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
  SetRotation(QuatFromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const {
  const glm::quat world = rotation();
  return {glm::dot(world * kRight, VectorToWorld(kRight)),
          glm::dot(world * kUp, VectorToWorld(kUp)),
          glm::dot(world * kForward, VectorToWorld(kForward))};
}

glm::vec3 Transform::forward() const {
  return rotation() * kForward;
}
glm::vec3 Transform::right() const {
  return rotation() * kRight;
}
glm::vec3 Transform::up() const {
  return rotation() * kUp;
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 world(1.0f);
  IdentityPass pass;
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t->identity_ && pass.Passes(world)) continue;
    glm::mat4 step = glm::mat4_cast(t->localRotation_);
    for (int axis = 0; axis < 3; ++axis) step[axis] *= t->localScale_[axis];
    step[3] = glm::vec4(t->localPosition_, 1.0f);
    world = step * world;
    pass.Forget();
  }
  return world;
}

// Built from each step's exact inverse rather than by inverting the whole matrix, which is both
// more precise and well-behaved for zero scales.
glm::mat4 Transform::worldToLocalMatrix() const {
  glm::mat4 local(1.0f);
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    glm::mat4 step = glm::mat4_cast(glm::inverse(t->localRotation_));
    const glm::vec3 reciprocal = SafeReciprocal(t->localScale_);
    for (int column = 0; column < 3; ++column) {
      step[column] = glm::vec4(glm::vec3(step[column]) * reciprocal, 0.0f);
    }
    step[3] = glm::vec4(t->ParentToLocalVector(-t->localPosition_), 1.0f);
    local = local * step;
  }
  return local;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  IdentityPass pass;
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t->identity_ && pass.Passes(local)) continue;
    local = t->LocalToParentVector(local) + t->localPosition_;
    pass.Forget();
  }
  return local;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  IdentityPass pass;
  return PointFromWorld(world, pass);
}

glm::vec3 Transform::PointFromWorld(glm::vec3 world, IdentityPass& pass) const {
  const glm::vec3 inParent = parent_ ? parent_->PointFromWorld(world, pass) : world;
  if (identity_ && pass.Passes(inParent)) return inParent;
  pass.Forget();
  return ParentToLocalVector(inParent - localPosition_);
}

glm::vec3 Transform::TransformDirection(glm::vec3 local) const {
  return rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const {
  return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::LocalToParentVector(glm::vec3 v) const {
  return localRotation_ * (localScale_ * v);
}

glm::vec3 Transform::ParentToLocalVector(glm::vec3 v) const {
  return (glm::inverse(localRotation_) * v) * SafeReciprocal(localScale_);
}

glm::vec3 Transform::VectorToWorld(glm::vec3 local) const {
  IdentityPass pass;
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t->identity_ && pass.Passes(local)) continue;
    local = t->LocalToParentVector(local);
    pass.Forget();
  }
  return local;
}

glm::vec3 Transform::VectorFromWorld(glm::vec3 world) const {
  IdentityPass pass;
  return VectorFromWorld(world, pass);
}

glm::vec3 Transform::VectorFromWorld(glm::vec3 world, IdentityPass& pass) const {
  const glm::vec3 inParent = parent_ ? parent_->VectorFromWorld(world, pass) : world;
  if (identity_ && pass.Passes(inParent)) return inParent;
  pass.Forget();
  return ParentToLocalVector(inParent);
}

glm::vec3 Transform::WorldVectorToParent(glm::vec3 world) const {
  return parent_ ? parent_->VectorFromWorld(world) : world;
}

// ---- Motion ----

// Adding the delta in the parent's space, rather than going through the world position, keeps
// the step as precise as the local position is, however far from the origin the train has gone.
void Transform::Translate(glm::vec3 delta, Space relativeTo) {
  const glm::vec3 worldDelta = relativeTo == Space::Self ? TransformDirection(delta) : delta;
  SetLocalPosition(localPosition_ + WorldVectorToParent(worldDelta));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
  ApplyRotation(QuatFromEuler(eulerDegrees), relativeTo);
}

void Transform::Rotate(glm::vec3 axis, float degrees, Space relativeTo) {
  ApplyRotation(AxisRotation(axis, degrees), relativeTo);
}

// Renormalised every time: these run every frame and the drift would otherwise add up.
void Transform::ApplyRotation(const glm::quat& turn, Space relativeTo) {
  if (relativeTo == Space::Self) {
    SetLocalRotation(glm::normalize(localRotation_ * turn));
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  const glm::quat turn = AxisRotation(axis, degrees);
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
  const glm::vec3 offset = worldTarget - position();
  const float distance = glm::length(offset);
  if (distance == 0.0f) return;  // no direction to look in
  const glm::vec3 newForward = offset / distance;
  const glm::vec3 newRight =
      glm::normalize(glm::cross(LookUpHint(newForward, worldUp), newForward));
  const glm::vec3 newUp = glm::cross(newForward, newRight);
  SetRotation(glm::quat_cast(glm::mat3(newRight, newUp, newForward)));
}

// Of the current forward and up, at least one is 60 degrees or more away from any direction, so
// the fallback is always well-conditioned.
glm::vec3 Transform::LookUpHint(glm::vec3 direction, glm::vec3 worldUp) const {
  if (glm::length(glm::cross(worldUp, direction)) > 1e-6f) return worldUp;
  const glm::vec3 oldForward = forward();
  return glm::length(glm::cross(oldForward, direction)) > 0.5f ? oldForward : up();
}

}  // namespace ts
