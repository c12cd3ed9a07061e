// The physics world keeps colliders' shapes from one change to the next and asks a tree which
// colliders lie near a ray or a body. Its answers must be those of testing every collider where
// it stands now: these tests hold it to that on random scenes changed between queries, and on
// each way a kept shape can go out of date.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

using Strings = std::vector<std::string>;

Strings journal;

// Writes each trigger event its object hears as "Object.Enter(Other)", and does what it is given
// to do on its first Enter.
class Journal : public Component {
 public:
  std::function<void()> onEnter;

  void OnTriggerEnter(Collider* other) override {
    Note("Enter", other);
    if (onEnter) std::exchange(onEnter, nullptr)();
  }
  void OnTriggerStay(Collider* other) override { Note("Stay", other); }
  void OnTriggerExit(Collider* other) override { Note("Exit", other); }

 private:
  void Note(const char* event, Collider* other) {
    journal.push_back(gameObject()->name() + "." + event + "(" + other->gameObject()->name() + ")");
  }
};

std::string Describe(const RaycastHit& hit) {
  if (hit.collider == nullptr) return "miss";
  auto v = [](glm::vec3 p) {
    return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
  };
  return hit.collider->gameObject()->name() + " at " + std::to_string(hit.distance) + " (" +
         v(hit.point) + ") n(" + v(hit.normal) + ")";
}

bool SameHit(const RaycastHit& a, const RaycastHit& b) {
  return a.collider == b.collider && a.distance == b.distance && a.point == b.point &&
         a.normal == b.normal;
}

bool FiniteBounds(const Collider& c) {
  const Bounds b = c.bounds();
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(b.min[i]) || !std::isfinite(b.max[i])) return false;
  }
  return true;
}

class BroadPhaseTest : public EngineFixture {
 public:
  using EngineFixture::engine_;

  void SetUp() override {
    StartEngine();
    RegisterEngineComponents();
    journal.clear();
  }

  Scene* scene() { return engine_->scenes().persistentScene(); }

  GameObject* Make(glm::vec3 at, GameObject* parent = nullptr) {
    GameObject* o = scene()->CreateObject("O" + std::to_string(made_++), parent);
    o->transform()->SetLocalPosition(at);
    return o;
  }

  BoxCollider* BoxOn(GameObject* o, glm::vec3 size = glm::vec3(1.0f)) {
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }

  // The colliders taking part, in creation order: what a query must consider. (An object moved
  // under an inactive parent keeps its colliders in the world, as it keeps its components
  // enabled.)
  std::vector<Collider*> Live() { return Physics::Of(*engine_).colliders(); }

  // Every collider tested in turn, the nearest kept (ties to the first made).
  RaycastHit Exact(glm::vec3 origin, glm::vec3 direction, float maxDistance, bool hitTriggers) {
    RaycastHit best;
    for (Collider* c : Live()) {
      RaycastHit hit;
      if (c->isTrigger && !hitTriggers) continue;
      if (!Physics::Raycast(*c, origin, direction, hit, maxDistance)) continue;
      if (best.collider == nullptr || hit.distance < best.distance) best = hit;
    }
    return best;
  }

  RaycastHit Cast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kFar,
                  bool hitTriggers = true) {
    RaycastHit hit;
    Physics::Raycast(origin, direction, hit, maxDistance, hitTriggers);
    return hit;
  }

  // The pairs that report as every pair of colliders stands now, by creation order.
  std::vector<std::pair<Collider*, Collider*>> ExactContacts() {
    std::vector<std::pair<Collider*, Collider*>> pairs;
    const std::vector<Collider*> live = Live();
    for (size_t i = 0; i < live.size(); ++i) {
      for (size_t j = i + 1; j < live.size(); ++j) {
        Collider* a = live[i];
        Collider* b = live[j];
        Rigidbody* bodyA = a->attachedRigidbody();
        Rigidbody* bodyB = b->attachedRigidbody();
        const bool reports = (a->isTrigger || b->isTrigger) &&
                             (bodyA != nullptr || bodyB != nullptr) && bodyA != bodyB;
        if (reports && FiniteBounds(*a) && FiniteBounds(*b) && Physics::Overlap(*a, *b))
          pairs.push_back({a, b});
      }
    }
    return pairs;
  }

  static constexpr float kFar = std::numeric_limits<float>::infinity();
  int made_ = 0;
};

// ---- Random scenes against the exact answers -------------------------------------------------

// A scene of boxes and spheres, turned, scaled (some mirrored or flat) and offset, some carried by
// parents, some triggers and some on bodies, changed in every way a game can change it between
// queries. Each collider's object hears its events through a Journal.
class RandomScene {
 public:
  RandomScene(BroadPhaseTest& test, unsigned seed) : test_(test), random_(seed) {}

  void Build(int colliders) {
    for (int i = 0; i < colliders / 4; ++i) parents_.push_back(NewParent());
    for (int i = 0; i < colliders; ++i) NewCollider();
  }

  // One change of the scene, picked at random.
  void Change() {
    switch (Pick(12)) {
      case 0:
        Any()->transform()->SetLocalPosition(Point(20.0f));
        break;
      case 1:
        Any()->transform()->SetLocalRotation(Turn());
        break;
      case 2:
        Any()->transform()->SetLocalScale(Scale());
        break;
      case 3:
        Any()->transform()->Translate(Point(2.0f),
                                      Pick(2) ? Transform::Space::Self : Transform::Space::World);
        break;
      case 4:
        Reparent();
        break;
      case 5:
        Reshape();
        break;
      case 6:
        if (Collider* c = AnyCollider()) c->SetEnabled(!c->enabled());
        break;
      case 7:
        Any()->SetActive(Pick(3) != 0);
        break;
      case 8:
        NewCollider();
        break;
      case 9:
        Destroy();
        break;
      case 10:
        if (GameObject* o = Any(); o->GetComponent<Rigidbody>() == nullptr)
          o->AddComponent<Rigidbody>();
        break;
      default:
        if (Collider* c = AnyCollider()) c->isTrigger = !c->isTrigger;
        break;
    }
  }

  // A ray from somewhere in the scene: at random, or aimed at a collider.
  void Ray(glm::vec3& origin, glm::vec3& direction, float& reach) {
    origin = Point(25.0f);
    direction = Point(1.0f);
    const std::vector<Collider*> live = test_.Live();
    if (!live.empty() && Pick(2)) {
      direction = live[Pick(static_cast<int>(live.size()))]->worldShape().center - origin;
    }
    const float reaches[] = {BroadPhaseTest::kFar, 5.0f, 30.0f, 0.0f};
    reach = reaches[Pick(4)];
  }

  // Destroyed objects go at the end of a frame; the step runs first in it.
  void Frame() {
    std::set<GameObject*> gone;
    for (GameObject* o : objects_) {
      if (Doomed(o)) gone.insert(o);
    }
    test_.engine_->Frame(TimeState::kFixedDeltaTime);
    std::erase_if(objects_, [&gone](GameObject* o) { return gone.count(o) > 0; });
    std::erase_if(parents_, [&gone](GameObject* o) { return gone.count(o) > 0; });
    doomed_.clear();
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  float Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random_);
  }
  glm::vec3 Point(float reach) {
    return {Uniform(-reach, reach), Uniform(-reach, reach), Uniform(-reach, reach)};
  }
  glm::quat Turn() { return QuatFromEuler({Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)}); }
  glm::vec3 Scale() {
    const float scales[] = {1.0f, 0.5f, 2.0f, -1.0f, 0.0f};
    if (Pick(3) == 0) return glm::vec3(scales[Pick(5)]);
    return {Uniform(0.3f, 2.5f), Uniform(0.3f, 2.5f), Pick(4) ? Uniform(0.3f, 2.5f) : -1.0f};
  }

  GameObject* NewParent() {
    GameObject* parent = test_.Make(Point(15.0f));
    parent->transform()->SetLocalRotation(Turn());
    if (Pick(2)) parent->transform()->SetLocalScale(Scale());
    if (Pick(2)) parent->AddComponent<Rigidbody>();
    parent->AddComponent<Journal>();
    objects_.push_back(parent);
    return parent;
  }

  void NewCollider() {
    GameObject* parent = Pick(2) && !parents_.empty() ? parents_[Pick(parents_.size())] : nullptr;
    GameObject* o = test_.Make(Point(parent ? 4.0f : 20.0f), parent);
    o->transform()->SetLocalRotation(Turn());
    if (Pick(3) == 0) o->transform()->SetLocalScale(Scale());
    Collider* c = nullptr;
    if (Pick(3) == 0) {
      auto* sphere = o->AddComponent<SphereCollider>();
      sphere->SetRadius(Uniform(0.2f, 3.0f));
      c = sphere;
    } else {
      c = test_.BoxOn(o, {Uniform(0.1f, 6.0f), Uniform(0.1f, 6.0f), Uniform(0.1f, 6.0f)});
    }
    if (Pick(3) == 0) c->SetCenter(Point(1.0f));
    c->isTrigger = Pick(2) == 0;
    if (Pick(4) == 0) o->AddComponent<Rigidbody>();
    o->AddComponent<Journal>();
    objects_.push_back(o);
  }

  void Reparent() {
    GameObject* child = Any();
    GameObject* parent = Pick(4) == 0 ? nullptr : Any();
    child->transform()->SetParent(parent ? parent->transform() : nullptr, Pick(2) == 0);
  }

  void Reshape() {
    Collider* c = AnyCollider();
    if (c == nullptr) return;
    if (auto* box = dynamic_cast<BoxCollider*>(c)) box->SetSize(Point(4.0f));
    if (auto* sphere = dynamic_cast<SphereCollider*>(c)) sphere->SetRadius(Uniform(0.0f, 3.0f));
    if (Pick(2)) c->SetCenter(Point(1.5f));
  }

  void Destroy() {
    GameObject* o = Any();
    GameObject::Destroy(o);
    doomed_.push_back(o);
  }

  // Whether `o` goes at the end of this frame, with a doomed ancestor or on its own.
  bool Doomed(GameObject* o) const {
    for (GameObject* d : doomed_) {
      if (o->transform()->IsChildOf(d->transform())) return true;
    }
    return false;
  }

  GameObject* Any() { return objects_[Pick(static_cast<int>(objects_.size()))]; }
  Collider* AnyCollider() { return Any()->GetComponent<Collider>(); }

  BroadPhaseTest& test_;
  std::mt19937 random_;
  std::vector<GameObject*> objects_;  // every object made, until destroyed
  std::vector<GameObject*> parents_;
  std::vector<GameObject*> doomed_;
};

// The events a step tells, by the world's rules: pairs in creation order, Enter, Stay or Exit by
// the last step's pairs, each side heard on its object and on its body's object; a pair that lost
// a collider in between ends silently.
class ExactEvents {
 public:
  // `left`: the serials of the colliders that left the world at some moment since the last step.
  Strings Step(const std::vector<std::pair<Collider*, Collider*>>& pairs,
               const std::set<uint64_t>& left) {
    // Serials first: a collider that left may be gone, and its memory taken by a new one.
    std::vector<Pair> was;
    for (const Pair& p : last_) {
      if (!left.count(p.key.first) && !left.count(p.key.second)) was.push_back(p);
    }
    std::vector<Pair> now;
    for (const auto& [a, b] : pairs) now.push_back({{a->serial(), b->serial()}, a, b});
    Strings events;
    size_t i = 0;
    size_t j = 0;
    while (i < was.size() || j < now.size()) {
      if (j == now.size() || (i < was.size() && was[i].key < now[j].key)) {
        Tell("Exit", was[i++], events);
      } else if (i == was.size() || now[j].key < was[i].key) {
        Tell("Enter", now[j++], events);
      } else {
        Tell("Stay", now[j++], events);
        ++i;
      }
    }
    last_ = now;
    return events;
  }

 private:
  struct Pair {
    std::pair<uint64_t, uint64_t> key;
    Collider* a;
    Collider* b;
  };

  static void Tell(const char* event, const Pair& p, Strings& events) {
    TellSide(event, p.a, p.b, events);
    TellSide(event, p.b, p.a, events);
  }

  static void TellSide(const char* event, Collider* self, Collider* other, Strings& events) {
    const std::string line = std::string(".") + event + "(" + other->gameObject()->name() + ")";
    Hear(self->gameObject(), line, events);
    Rigidbody* body = self->attachedRigidbody();
    if (body != nullptr && body->gameObject() != self->gameObject())
      Hear(body->gameObject(), line, events);
  }

  static void Hear(GameObject* o, const std::string& line, Strings& events) {
    if (Journal* journal = o->GetComponent<Journal>(); journal && journal->isActiveAndEnabled())
      events.push_back(o->name() + line);
  }

  std::vector<Pair> last_;
};

class BroadPhaseRandomTest : public BroadPhaseTest, public testing::WithParamInterface<unsigned> {};

TEST_P(BroadPhaseRandomTest, RaysAndContactsMatchTestingEveryCollider) {
  RandomScene world(*this, GetParam());
  world.Build(80);
  ExactEvents exact;
  // The colliders in the world at the last look, and those that left it since the last step.
  std::set<uint64_t> live;
  std::set<uint64_t> left;
  auto look = [&] {
    std::set<uint64_t> now;
    for (Collider* c : Live()) now.insert(c->serial());
    for (uint64_t serial : live) {
      if (!now.count(serial)) left.insert(serial);
    }
    live.swap(now);
  };
  look();
  int hits = 0;
  int firstHits = 0;
  int events = 0;
  for (int round = 0; round < 40; ++round) {
    for (int change = world.Pick(4); change > 0; --change) {
      world.Change();
      look();
    }
    for (int ray = 0; ray < 25; ++ray) {
      // Now and then a change between two rays: the next one must see it.
      if (world.Pick(5) == 0) {
        world.Change();
        look();
      }
      glm::vec3 origin;
      glm::vec3 direction;
      float reach;
      world.Ray(origin, direction, reach);
      const bool triggers = world.Pick(3) != 0;
      const RaycastHit want = Exact(origin, direction, reach, triggers);
      const RaycastHit got = Cast(origin, direction, reach, triggers);
      ASSERT_TRUE(SameHit(got, want)) << "round " << round << " ray " << ray << ": got "
                                      << Describe(got) << ", want " << Describe(want);
      hits += want.collider != nullptr;
      // The ray between two neighbours, as a vehicle's probes lie, cast together: the first that
      // meets anything, and what it meets, are those of casting each in turn.
      const Physics::Ray group[3] = {{origin + glm::vec3(0.8f, 0, 0), direction},
                                     {origin, direction},
                                     {origin - glm::vec3(0.8f, 0.3f, 0), direction + 0.05f}};
      int first = -1;
      RaycastHit each;
      for (int k = 0; k < 3 && first < 0; ++k) {
        each = Cast(group[k].origin, group[k].direction, reach, triggers);
        if (each.collider != nullptr) first = k;
      }
      RaycastHit together;
      ASSERT_EQ(Physics::RaycastFirst(group, 3, together, reach, triggers), first)
          << "round " << round << " ray " << ray;
      ASSERT_TRUE(SameHit(together, each)) << "round " << round << " ray " << ray << ": got "
                                           << Describe(together) << ", want " << Describe(each);
      firstHits += first >= 0;
    }
    const Strings want = exact.Step(ExactContacts(), left);
    left.clear();
    journal.clear();
    world.Frame();
    look();
    ASSERT_EQ(journal, want) << "round " << round;
    events += static_cast<int>(want.size());
  }
  // The scenes must be busy enough to mean something.
  EXPECT_GT(hits, 200);
  EXPECT_GT(firstHits, 200);
  EXPECT_GT(events, 50);
  EXPECT_LE(Physics::Of(*engine_).treeHeight(), 24) << "the tree stays balanced";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BroadPhaseRandomTest, testing::Values(1u, 2u, 3u, 7u, 42u, 1234u));

// Boxes in one place meet a ray at one distance: the one made first is hit, wherever the tree
// happens to hold it after moves and switching off and on.
TEST_F(BroadPhaseTest, OfCollidersMetAtOneDistanceTheFirstMadeIsHit) {
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 20; ++i) {
    boxes.push_back(Make({0, 0, 5}));
    BoxOn(boxes.back());
  }
  EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}).collider->gameObject(), boxes[0]);
  for (GameObject* o : boxes) {
    o->transform()->SetLocalPosition({40, 0, 5});
    Cast({0, 0, 0}, {0, 0, 1});
  }
  for (int i = 19; i >= 0; --i) boxes[i]->transform()->SetLocalPosition({0, 0, 5});
  EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}).collider->gameObject(), boxes[0]);
  boxes[0]->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}).collider->gameObject(), boxes[1]);
  boxes[0]->GetComponent<BoxCollider>()->SetEnabled(true);
  const RaycastHit hit = Cast({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(hit.collider->gameObject(), boxes[0]);
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
}

// ---- Each way a kept shape goes out of date ---------------------------------------------------

// A unit box 5 m ahead of the origin, carried by a parent at the origin; one ray has noted its
// shape before the change, the next must see the change.
struct Staging {
  GameObject* parent;
  GameObject* target;
  BoxCollider* box;
  GameObject* elsewhere;  // an empty object 3 m ahead
  Engine& engine;
};

struct StaleCase {
  const char* name;
  void (*change)(Staging&);
  float distance;  // of the ray's hit after the change; negative for a miss
};

const StaleCase kStaleCases[] = {
    {"moved",
     [](Staging& s) {
       s.target->transform()->SetLocalPosition({0, 0, 8});
     },
     7.5f},
    {"parent moved",
     [](Staging& s) {
       s.parent->transform()->SetLocalPosition({0, 0, 3});
     },
     7.5f},
    {"parent turned away",
     [](Staging& s) {
       s.parent->transform()->SetLocalEulerAngles({0, 90, 0});
     },
     -1.0f},
    {"parent scaled", [](Staging& s) { s.parent->transform()->SetLocalScale(glm::vec3(2)); }, 9.0f},
    {"moved by Translate",
     [](Staging& s) {
       s.target->transform()->Translate({0, 0, 1}, Transform::Space::World);
     },
     5.5f},
    {"re-parented, keeping its local place",
     [](Staging& s) { s.target->transform()->SetParent(s.elsewhere->transform(), false); }, 7.5f},
    {"re-parented, keeping its world place",
     [](Staging& s) { s.target->transform()->SetParent(s.elsewhere->transform(), true); }, 4.5f},
    {"resized", [](Staging& s) { s.box->SetSize(glm::vec3(3)); }, 3.5f},
    {"centre moved",
     [](Staging& s) {
       s.box->SetCenter({0, 0, 2});
     },
     6.5f},
    {"disabled", [](Staging& s) { s.box->SetEnabled(false); }, -1.0f},
    {"deactivated", [](Staging& s) { s.target->SetActive(false); }, -1.0f},
    {"parent deactivated", [](Staging& s) { s.parent->SetActive(false); }, -1.0f},
    {"destroyed",
     [](Staging& s) {
       GameObject::Destroy(s.target);
       s.engine.Frame(0.0f);
     },
     -1.0f},
    {"parent destroyed",
     [](Staging& s) {
       GameObject::Destroy(s.parent);
       s.engine.Frame(0.0f);
     },
     -1.0f},
};

using BroadPhaseStaleTest = EngineFixture;

TEST_F(BroadPhaseStaleTest, AQuerySeesEveryChangeSinceTheLastOne) {
  RegisterEngineComponents();
  for (const StaleCase& c : kStaleCases) {
    SCOPED_TRACE(c.name);
    Engine& engine = StartEngine();
    Scene* scene = engine.scenes().persistentScene();
    GameObject* parent = scene->CreateObject("Parent");
    GameObject* target = scene->CreateObject("Target", parent);
    target->transform()->SetLocalPosition({0, 0, 5});
    GameObject* elsewhere = scene->CreateObject("Elsewhere");
    elsewhere->transform()->SetLocalPosition({0, 0, 3});
    Staging staging{parent, target, target->AddComponent<BoxCollider>(), elsewhere, engine};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_FLOAT_EQ(hit.distance, 4.5f);
    c.change(staging);
    const bool hits = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit);
    if (c.distance < 0) {
      EXPECT_FALSE(hits);
    } else {
      ASSERT_TRUE(hits);
      EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
    }
  }
}

// A body that gains its colliders' parent's Rigidbody (or loses it by re-parenting) reports
// contacts from the next step on, and stops with it.
TEST_F(BroadPhaseTest, ABodyAddedOrLeftBehindIsSeenByTheNextStep) {
  GameObject* volume = Make({0, 0, 0});
  BoxOn(volume)->isTrigger = true;
  volume->AddComponent<Journal>();
  GameObject* train = Make({0, 0, 0});
  GameObject* car = Make({0, 0, 0}, train);
  BoxOn(car);
  car->AddComponent<Journal>();
  engine_->Frame(TimeState::kFixedDeltaTime);
  EXPECT_TRUE(journal.empty()) << "no body, no contact";
  train->AddComponent<Rigidbody>();
  engine_->Frame(TimeState::kFixedDeltaTime);
  EXPECT_EQ(journal, (Strings{"O0.Enter(O2)", "O2.Enter(O0)"}));
  journal.clear();
  car->transform()->SetParent(nullptr);
  engine_->Frame(TimeState::kFixedDeltaTime);
  EXPECT_EQ(journal, (Strings{"O0.Exit(O2)", "O2.Exit(O0)"}));
}

// The body whose object hears a contact is the one the collider has when its side is told, even
// when a handler told just before moved it to another body.
TEST_F(BroadPhaseTest, ASideIsHeardByTheBodyItHasWhenTold) {
  GameObject* volume = Make({0, 0, 0});
  BoxOn(volume)->isTrigger = true;
  auto* volumeJournal = volume->AddComponent<Journal>();
  GameObject* first = Make({0, 0, 0});
  first->AddComponent<Rigidbody>();
  first->AddComponent<Journal>();
  GameObject* second = Make({0, 0, 0});
  second->AddComponent<Rigidbody>();
  second->AddComponent<Journal>();
  GameObject* car = Make({0, 0, 0}, first);
  BoxOn(car);
  volumeJournal->onEnter = [car, second] { car->transform()->SetParent(second->transform()); };
  engine_->Frame(TimeState::kFixedDeltaTime);
  EXPECT_EQ(journal, (Strings{"O0.Enter(O3)", "O2.Enter(O0)"}));
}

}  // namespace
}  // namespace ts
