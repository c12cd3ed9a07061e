// The physics world of the engine: overlaps, trigger contacts and ray casts, no dynamics. The
// game moves everything itself (trains follow their splines); the world only notices who touches
// whom. Each fixed step it measures the bodies' velocities, finds every pair of colliders that
// overlaps, and tells the objects of both sides: OnTriggerEnter in the first step a pair
// overlaps, OnTriggerStay in every later step while it lasts, OnTriggerExit in the first step it
// no longer does.
//
// A pair reports only when at least one side is a trigger and at least one side has a Rigidbody
// (two static trigger volumes never hear of each other), and never when both sides belong to the
// same body. A side's contacts are heard by every active and enabled component of the collider's
// object and, when its Rigidbody sits on an ancestor, of that ancestor too: the root of a train
// hears what its cars touch. A contact that ends because a collider (or its object) is disabled,
// deactivated or destroyed ends silently, without OnTriggerExit.
//
// Shapes are closed: boxes or spheres that only touch (distance exactly 0) overlap.
//
// The world owns no component: colliders and bodies join it while they take part and leave when
// they stop. Events go in the creation order of the colliders, so a run repeats exactly.
//
// Each collider's shape is worked out when it joins and again only after its transform, an
// ancestor's or its own size changed; a tree of boxes over those shapes picks the few colliders a
// ray or a body could meet. Answers are those of testing every collider where it stands now.
#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoundsTree.h"

namespace ts {

class Collider;
class Component;
class Rigidbody;

// What a ray cast found.
struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};   // where the ray meets the collider's surface, in the world
  glm::vec3 normal{0.0f};  // the surface's outward unit normal there
  float distance = 0.0f;   // from the ray's origin to `point`, in metres
};

class Physics : public EngineSystem {
 public:
  Physics();
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The nearest collider of the running engine that the ray meets within `maxDistance`, where the
  // colliders stand now. `direction` need not be unit length; a zero one hits nothing. A collider
  // the ray starts inside is not hit (the ray leaves it); one it starts on the surface of, heading
  // in, is hit at distance 0. Triggers are hit unless `hitTriggers` is false. On a miss `hit` is
  // cleared.
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      bool hitTriggers = true);
  // The collider nearest to `from` on the segment from `from` to `to`, as Raycast sees them.
  static bool Linecast(glm::vec3 from, glm::vec3 to, RaycastHit& hit, bool hitTriggers = true);
  // The ray against `collider` alone, where it stands now, by the rules of Raycast.
  static bool Raycast(Collider& collider, glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity());
  // A ray of RaycastFirst: from `origin` along `direction` (of any length but zero).
  struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f};
  };
  // The rays in turn, each cast as Raycast casts it, until one meets something: its index, with
  // `hit` as Raycast fills it; -1 and `hit` cleared when none does. Rays that lie close together
  // (a vehicle's probes) share one walk of the tree for the colliders near any of them.
  static int RaycastFirst(const Ray* rays, int count, RaycastHit& hit, float maxDistance,
                          bool hitTriggers = true);
  // Whether the shapes of two colliders overlap where they stand now; touching counts.
  static bool Overlap(const Collider& a, const Collider& b);

  // One fixed step: velocities, then contacts and their events. Handlers may deactivate or
  // destroy objects, or load scenes; what they tear down hears nothing more.
  // The physics world of `engine`.
  static Physics& Of(Engine& engine) { return engine.system<Physics>(); }

  void Step();
  void FixedStep() override { Step(); }

  // The engine's side: colliders and bodies join while they are enabled and active.
  void Add(Collider* collider);
  void Remove(Collider* collider);
  // The collider's shape may have moved: it is worked out again before the next query.
  void MarkStale(Collider* collider);
  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);
  int colliderCount() const { return static_cast<int>(colliders_.size()); }
  // The colliders taking part, in creation order.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  int contactCount() const { return static_cast<int>(contacts_.size()); }
  int treeHeight() const { return tree_.height(); }

 private:
  // A pair of overlapping colliders, the one created first in `a`.
  struct Contact {
    Collider* a;
    Collider* b;
    bool Involves(const Collider* c) const { return a == c || b == c; }
  };
  enum class Phase { Enter, Stay, Exit };
  // An event waiting to be told; both sides are cleared when either leaves the world meanwhile.
  struct Notice {
    Phase phase;
    Contact pair;
  };

  static bool ContactBefore(const Contact& x, const Contact& y);
  bool Cast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
            bool hitTriggers);
  int CastFirst(const Ray* rays, int count, RaycastHit& hit, float maxDistance, bool hitTriggers);
  // Whether `c` is met by the ray nearer than what was `found` so far (ties: the collider made
  // first); if so it becomes the hit.
  static void Consider(Collider* c, glm::vec3 origin, glm::vec3 unit, float maxDistance,
                       bool hitTriggers, RaycastHit& hit, bool& found);
  void Refresh();
  void Place(Collider* collider);
  void TakeOut(Collider* collider);
  void FindContacts();
  void FindContactsOf(Collider* collider);
  void QueueNotices();
  void Deliver();
  void Tell(size_t notice, const Collider* self, Collider* other);
  void CollectReceivers(const Collider* self);

  std::vector<Collider*> colliders_;  // in creation order
  std::vector<Rigidbody*> bodies_;
  std::vector<Contact> contacts_;     // as of the last step, in creation order of the pairs
  BoundsTree tree_;                   // the colliders whose bounds are finite
  std::vector<Collider*> unbounded_;  // the others (sent to infinity): tested by every ray
  std::vector<Collider*> stale_;      // shapes to work out again before the next query
  // Rigidbody::changes() and Transform::parentChanges() when bodies were last looked up.
  uint64_t bodiesSeen_ = 0;
  uint64_t parentsSeen_ = 0;
  // Scratch of the step, kept to spare allocations.
  std::vector<Contact> found_;
  std::vector<Notice> notices_;
  std::vector<Component*> receivers_;
  std::vector<Collider*> near_;  // of RaycastFirst
};

}  // namespace ts
