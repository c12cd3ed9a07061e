#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ts {

namespace {

using Kind = WorldShape::Kind;

// Edge pairs closer to parallel than this (sine squared of their angle) give no separating axis
// of their own; the face axes already decide those cases, and a near-zero axis would only add
// rounding noise.
constexpr float kParallelEdges = 1e-6f;

// How far a box reaches from its centre along `axis`.
float Reach(const WorldShape& box, glm::vec3 axis) {
  return box.halfSize.x * std::abs(glm::dot(box.axes[0], axis)) +
         box.halfSize.y * std::abs(glm::dot(box.axes[1], axis)) +
         box.halfSize.z * std::abs(glm::dot(box.axes[2], axis));
}

// Written so that a shape with a NaN in it (an object sent nowhere) is apart from everything.
bool SeparatedAlong(glm::vec3 axis, glm::vec3 offset, const WorldShape& a, const WorldShape& b) {
  return !(std::abs(glm::dot(offset, axis)) <= Reach(a, axis) + Reach(b, axis));
}

// Separating axes: two convex boxes are apart exactly when some face normal of either, or some
// cross product of an edge of each, has their projections apart.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
  const glm::vec3 offset = b.center - a.center;
  for (int i = 0; i < 3; ++i) {
    if (SeparatedAlong(a.axes[i], offset, a, b) || SeparatedAlong(b.axes[i], offset, a, b))
      return false;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const glm::vec3 axis = glm::cross(a.axes[i], b.axes[j]);
      if (glm::dot(axis, axis) < kParallelEdges) continue;
      if (SeparatedAlong(axis, offset, a, b)) return false;
    }
  }
  return true;
}

// The sphere's centre against the nearest point of the box.
bool BoxSphereOverlap(const WorldShape& box, const WorldShape& sphere) {
  const glm::vec3 offset = sphere.center - box.center;
  float outside2 = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float beyond = std::abs(glm::dot(offset, box.axes[i])) - box.halfSize[i];
    if (beyond > 0.0f) outside2 += beyond * beyond;
  }
  return outside2 <= sphere.radius * sphere.radius;
}

bool SpheresOverlap(const WorldShape& a, const WorldShape& b) {
  const glm::vec3 offset = b.center - a.center;
  const float reach = a.radius + b.radius;
  return glm::dot(offset, offset) <= reach * reach;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  if (a.kind == Kind::None || b.kind == Kind::None) return false;
  if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxesOverlap(a, b);
  if (a.kind == Kind::Sphere && b.kind == Kind::Sphere) return SpheresOverlap(a, b);
  return a.kind == Kind::Box ? BoxSphereOverlap(a, b) : BoxSphereOverlap(b, a);
}

// Slabs: the ray is inside the box between the last entry into and the first exit from the three
// pairs of parallel faces. `direction` is unit length.
bool RayHitsBox(glm::vec3 origin, glm::vec3 direction, const WorldShape& box, RaycastHit& hit) {
  const glm::vec3 offset = origin - box.center;
  float entry = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  glm::vec3 normal{0.0f};
  for (int i = 0; i < 3; ++i) {
    const float from = glm::dot(offset, box.axes[i]);
    const float along = glm::dot(direction, box.axes[i]);
    const float half = box.halfSize[i];
    if (along == 0.0f) {
      if (std::abs(from) > half) return false;
      continue;
    }
    float near = (-half - from) / along;
    float far = (half - from) / along;
    if (near > far) std::swap(near, far);
    if (near > entry) {
      entry = near;
      normal = along > 0.0f ? -box.axes[i] : box.axes[i];
    }
    exit = std::min(exit, far);
  }
  // A negative entry: the box is behind the ray, or the ray starts inside it. NaN misses.
  if (!(entry <= exit) || !(entry >= 0.0f)) return false;
  hit.distance = entry;
  hit.point = origin + direction * entry;
  hit.normal = normal;
  return true;
}

bool RayHitsSphere(glm::vec3 origin, glm::vec3 direction, const WorldShape& sphere,
                   RaycastHit& hit) {
  const glm::vec3 offset = origin - sphere.center;
  const float along = glm::dot(offset, direction);
  const float outside = glm::dot(offset, offset) - sphere.radius * sphere.radius;
  // Starting inside, or outside and heading away.
  if (outside < 0.0f || along > 0.0f) return false;
  const float discriminant = along * along - outside;
  if (!(discriminant >= 0.0f)) return false;  // NaN misses too
  hit.distance = std::max(0.0f, -along - std::sqrt(discriminant));
  hit.point = origin + direction * hit.distance;
  hit.normal = sphere.radius > 0.0f ? (hit.point - sphere.center) / sphere.radius : -direction;
  return true;
}

bool RayHitsShape(glm::vec3 origin, glm::vec3 direction, const WorldShape& shape, RaycastHit& hit) {
  switch (shape.kind) {
    case Kind::Box:
      return RayHitsBox(origin, direction, shape, hit);
    case Kind::Sphere:
      return RayHitsSphere(origin, direction, shape, hit);
    case Kind::None:
      break;
  }
  return false;
}

// A zero, endless or broken direction, or a negative reach, meets nothing.
bool IsCastable(float directionLength, float maxDistance) {
  return directionLength > 0.0f && std::isfinite(directionLength) && maxDistance >= 0.0f;
}

bool Finite(const Bounds& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
         std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

}  // namespace

// Room for the contacts of a busy level up front, so a frame that meets a few more than before
// does not grow the lists mid-level.
Physics::Physics() {
  constexpr size_t kContacts = 256;
  contacts_.reserve(kContacts);
  found_.reserve(kContacts);
  notices_.reserve(kContacts);
  receivers_.reserve(64);
}

Physics::~Physics() {
  for (Collider* c : colliders_) c->world_ = nullptr;
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      bool hitTriggers) {
  hit = RaycastHit{};
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr &&
         Physics::Of(*engine).Cast(origin, direction, hit, maxDistance, hitTriggers);
}

bool Physics::Linecast(glm::vec3 from, glm::vec3 to, RaycastHit& hit, bool hitTriggers) {
  return Raycast(from, to - from, hit, glm::length(to - from), hitTriggers);
}

bool Physics::Raycast(Collider& collider, glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                      float maxDistance) {
  hit = RaycastHit{};
  const float length = glm::length(direction);
  if (!IsCastable(length, maxDistance) ||
      !RayHitsShape(origin, direction / length, collider.worldShape(), hit) ||
      hit.distance > maxDistance) {
    hit = RaycastHit{};
    return false;
  }
  hit.collider = &collider;
  return true;
}

int Physics::RaycastFirst(const Ray* rays, int count, RaycastHit& hit, float maxDistance,
                          bool hitTriggers) {
  hit = RaycastHit{};
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr
             ? Physics::Of(*engine).CastFirst(rays, count, hit, maxDistance, hitTriggers)
             : -1;
}

// Every collider a ray can meet within its reach has its leaf's box (its bounds grown by a
// margin) meeting the box round the ray's segment, so those leaves are all the rays need: each
// ray then finds among them exactly what a walk of the whole tree would find.
int Physics::CastFirst(const Ray* rays, int count, RaycastHit& hit, float maxDistance,
                       bool hitTriggers) {
  constexpr float kRoom = 0.01f;
  constexpr float kRelativeRoom = 1e-4f;
  bool any = false;
  Bounds box;
  for (int i = 0; i < count; ++i) {
    const float length = glm::length(rays[i].direction);
    if (!IsCastable(length, maxDistance)) continue;
    const glm::vec3 from = rays[i].origin;
    const glm::vec3 to = from + rays[i].direction / length * maxDistance;
    box.min = any ? glm::min(box.min, glm::min(from, to)) : glm::min(from, to);
    box.max = any ? glm::max(box.max, glm::max(from, to)) : glm::max(from, to);
    any = true;
  }
  if (!any) return -1;
  const glm::vec3 size = glm::max(glm::abs(box.min), glm::abs(box.max));
  const float room = kRoom + kRelativeRoom * std::max(size.x, std::max(size.y, size.z));
  box = {box.min - room, box.max + room};
  if (!Finite(box)) {
    for (int i = 0; i < count; ++i) {
      hit = RaycastHit{};
      if (Cast(rays[i].origin, rays[i].direction, hit, maxDistance, hitTriggers)) return i;
    }
    hit = RaycastHit{};
    return -1;
  }
  Refresh();
  near_.assign(unbounded_.begin(), unbounded_.end());
  tree_.Query(box, [this](Collider* c) { near_.push_back(c); });
  for (int i = 0; i < count; ++i) {
    const float length = glm::length(rays[i].direction);
    if (!IsCastable(length, maxDistance)) continue;
    const glm::vec3 unit = rays[i].direction / length;
    bool found = false;
    for (Collider* c : near_)
      Consider(c, rays[i].origin, unit, maxDistance, hitTriggers, hit, found);
    if (found) return i;
    hit = RaycastHit{};
  }
  return -1;
}

void Physics::Consider(Collider* c, glm::vec3 origin, glm::vec3 unit, float maxDistance,
                       bool hitTriggers, RaycastHit& hit, bool& found) {
  if (c->isTrigger && !hitTriggers) return;
  RaycastHit candidate;
  if (!RayHitsShape(origin, unit, c->shape_, candidate) || candidate.distance > maxDistance) return;
  // Ties go to the collider made first.
  if (found && (candidate.distance > hit.distance ||
                (candidate.distance == hit.distance && c->serial() > hit.collider->serial())))
    return;
  candidate.collider = c;
  hit = candidate;
  found = true;
}

bool Physics::Overlap(const Collider& a, const Collider& b) {
  return ShapesOverlap(a.worldShape(), b.worldShape());
}

bool Physics::Cast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                   bool hitTriggers) {
  const float length = glm::length(direction);
  if (!IsCastable(length, maxDistance)) return false;
  Refresh();
  const glm::vec3 unit = direction / length;
  bool found = false;
  auto consider = [&](Collider* c) {
    Consider(c, origin, unit, maxDistance, hitTriggers, hit, found);
  };
  // A ray from nowhere finds nothing in the tree's terms; every collider answers it for itself.
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) {
    for (Collider* c : colliders_) consider(c);
    return found;
  }
  for (Collider* c : unbounded_) consider(c);
  tree_.Cast(origin, unit, consider, [&] { return found ? hit.distance : maxDistance; });
  return found;
}

void Physics::Step() {
  // The steps run before the frame's updates, so bodies stand where the earlier frames left them.
  const double movedUntil = Time::time() - Time::deltaTime();
  for (Rigidbody* body : bodies_) body->Measure(movedUntil);
  Refresh();
  FindContacts();
  QueueNotices();
  Deliver();
}

void Physics::Refresh() {
  // A collider's body changes only with the bodies or the hierarchy, both rare after a load.
  if (bodiesSeen_ != Rigidbody::changes() || parentsSeen_ != Transform::parentChanges()) {
    bodiesSeen_ = Rigidbody::changes();
    parentsSeen_ = Transform::parentChanges();
    for (Collider* c : colliders_) c->body_ = c->attachedRigidbody();
  }
  for (Collider* c : stale_) {
    c->stale_ = false;
    Place(c);
  }
  stale_.clear();
}

// Notes where the collider stands now and puts it where queries look for it.
void Physics::Place(Collider* c) {
  c->shape_ = c->worldShape();
  c->bounds_ = c->shape_.bounds();
  c->transform()->MarkSeen();
  if (!Finite(c->bounds_)) {
    if (c->leaf_ >= 0) tree_.Remove(c->leaf_);
    c->leaf_ = -1;
    if (std::find(unbounded_.begin(), unbounded_.end(), c) == unbounded_.end())
      unbounded_.push_back(c);
  } else if (c->leaf_ >= 0) {
    tree_.Move(c->leaf_, c->bounds_);
  } else {
    std::erase(unbounded_, c);
    c->leaf_ = tree_.Insert(c, c->bounds_);
  }
}

void Physics::TakeOut(Collider* c) {
  if (c->leaf_ >= 0) tree_.Remove(c->leaf_);
  c->leaf_ = -1;
  std::erase(unbounded_, c);
  if (c->stale_) std::erase(stale_, c);
  c->stale_ = false;
}

// An object sent to infinity by a broken animation touches nothing, so only the tree is asked.
// Only pairs with a body on one side report, so the bodies' colliders ask for their neighbours.
void Physics::FindContacts() {
  found_.clear();
  for (Collider* c : colliders_) {
    if (c->body_ != nullptr && c->leaf_ >= 0) FindContactsOf(c);
  }
  std::sort(found_.begin(), found_.end(), ContactBefore);
}

void Physics::FindContactsOf(Collider* p) {
  tree_.Query(p->bounds_, [this, p](Collider* q) {
    // A pair of two bodies' colliders is found once, from the side made first.
    if (q == p || (q->body_ != nullptr && q->serial() < p->serial())) return;
    const bool reports = (p->isTrigger || q->isTrigger) && p->body_ != q->body_;
    if (!reports || !p->bounds_.Intersects(q->bounds_) || !ShapesOverlap(p->shape_, q->shape_))
      return;
    found_.push_back(p->serial() < q->serial() ? Contact{p, q} : Contact{q, p});
  });
}

bool Physics::ContactBefore(const Contact& x, const Contact& y) {
  if (x.a != y.a) return x.a->serial() < y.a->serial();
  return x.b->serial() < y.b->serial();
}

// Both lists are in creation order, so one merge tells what began, what lasts and what ended.
void Physics::QueueNotices() {
  notices_.clear();
  size_t was = 0;
  size_t now = 0;
  while (was < contacts_.size() || now < found_.size()) {
    if (now == found_.size() ||
        (was < contacts_.size() && ContactBefore(contacts_[was], found_[now]))) {
      notices_.push_back({Phase::Exit, contacts_[was++]});
    } else if (was == contacts_.size() || ContactBefore(found_[now], contacts_[was])) {
      notices_.push_back({Phase::Enter, found_[now++]});
    } else {
      notices_.push_back({Phase::Stay, found_[now++]});
      ++was;
    }
  }
  contacts_.swap(found_);
}

void Physics::Deliver() {
  // By index and re-read each time: a handler may make a collider leave, which clears its notices.
  for (size_t i = 0; i < notices_.size(); ++i) {
    if (notices_[i].pair.a != nullptr) Tell(i, notices_[i].pair.a, notices_[i].pair.b);
    if (notices_[i].pair.a != nullptr) Tell(i, notices_[i].pair.b, notices_[i].pair.a);
  }
  notices_.clear();
}

void Physics::Tell(size_t notice, const Collider* self, Collider* other) {
  void (Component::*hook)(Collider*) = &Component::OnTriggerStay;
  if (notices_[notice].phase == Phase::Enter) hook = &Component::OnTriggerEnter;
  if (notices_[notice].phase == Phase::Exit) hook = &Component::OnTriggerExit;
  CollectReceivers(self);
  for (Component* receiver : receivers_) {
    // Everything a receiver can lose hangs off this collider's object or its ancestors; while the
    // collider is still in the world, those are not torn down.
    if (notices_[notice].pair.a == nullptr) return;
    if (receiver->isActiveAndEnabled()) (receiver->*hook)(other);
  }
}

// Collected before any is told: a handler may add components to the object it runs on.
void Physics::CollectReceivers(const Collider* self) {
  receivers_.clear();
  GameObject* object = self->gameObject();
  for (const auto& c : object->components()) receivers_.push_back(c.get());
  // A handler told earlier may have added a body or moved an object to another parent.
  const bool bodiesKept =
      bodiesSeen_ == Rigidbody::changes() && parentsSeen_ == Transform::parentChanges();
  Rigidbody* body = bodiesKept ? self->body_ : self->attachedRigidbody();
  if (body == nullptr || body->gameObject() == object) return;
  for (const auto& c : body->gameObject()->components()) receivers_.push_back(c.get());
}

void Physics::Add(Collider* collider) {
  if (collider->world_ == this) return;
  auto at = std::lower_bound(
      colliders_.begin(), colliders_.end(), collider,
      [](const Collider* x, const Collider* y) { return x->serial() < y->serial(); });
  colliders_.insert(at, collider);
  collider->world_ = this;
  collider->body_ = collider->attachedRigidbody();
  Place(collider);
}

void Physics::MarkStale(Collider* collider) {
  if (collider->stale_) return;
  collider->stale_ = true;
  stale_.push_back(collider);
}

void Physics::Remove(Collider* collider) {
  std::erase(colliders_, collider);
  TakeOut(collider);
  std::erase_if(contacts_, [collider](const Contact& pair) { return pair.Involves(collider); });
  for (Notice& n : notices_) {
    if (n.pair.Involves(collider)) n.pair = Contact{nullptr, nullptr};
  }
  collider->world_ = nullptr;
}

void Physics::Add(Rigidbody* body) {
  if (body->world_ == this) return;
  bodies_.push_back(body);
  body->world_ = this;
}

void Physics::Remove(Rigidbody* body) {
  std::erase(bodies_, body);
  body->world_ = nullptr;
}

}  // namespace ts
