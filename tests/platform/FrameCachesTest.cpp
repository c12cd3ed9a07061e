// What the frame keeps between frames instead of asking the scene again: the active-in-hierarchy
// flag, the lists of components with a frame hook, the main camera. Each must follow the scene
// through activation, re-parenting, enabling, destroying and scene order; and a steady frame
// allocates nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/motion/NavWaypointMover.h"
#include "platform/motion/NavigationAgent.h"
#include "platform/motion/WaypointMover.h"
#include "platform/motion/WaypointPath.h"
#include "platform/render/Camera.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {
namespace {

// Counts its frame hooks; what it does in Update is set per test.
class Ticker : public Component {
 public:
  int updates = 0;
  int lateUpdates = 0;
  std::function<void(Ticker&)> onUpdate;
  void Update() override {
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { ++lateUpdates; }
};

// Only a LateUpdate of its own.
class LateOnly : public Component {
 public:
  int lateUpdates = 0;
  void LateUpdate() override { ++lateUpdates; }
};

class FrameCachesTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    data_.WriteScene("Platform",
                     R"({"objects": [{"name": "Lens", "components": [{"class": "Camera"}]}]})");
    StartEngine(data_.str());
  }

  GameObject* Make(std::string name, GameObject* parent = nullptr) {
    return engine_->scenes().persistentScene()->CreateObject(std::move(name), parent);
  }

  TempData data_{"frame-caches"};
};

// The flag against the definition: this object and every parent active.
bool WalkedActive(const GameObject* o) {
  for (; o != nullptr; o = o->parent()) {
    if (!o->activeSelf()) return false;
  }
  return true;
}

TEST_F(FrameCachesTest, ActiveInHierarchyFollowsActivationAndReparenting) {
  GameObject* yard = Make("Yard");
  GameObject* shed = Make("Shed", yard);
  GameObject* loco = Make("Loco", shed);
  GameObject* depot = Make("Depot");
  const std::vector<GameObject*> all{yard, shed, loco, depot};
  struct Step {
    const char* what;
    std::function<void()> act;
    bool locoActive;
  };
  const std::vector<Step> steps{
      {"yard off", [&] { yard->SetActive(false); }, false},
      {"shed off under an inactive yard", [&] { shed->SetActive(false); }, false},
      {"yard on, shed still off", [&] { yard->SetActive(true); }, false},
      {"loco moved to the active depot", [&] { loco->transform()->SetParent(depot->transform()); },
       true},
      {"depot off", [&] { depot->SetActive(false); }, false},
      {"loco made a root", [&] { loco->transform()->SetParent(nullptr); }, true},
      {"loco back under the inactive shed",
       [&] { loco->transform()->SetParent(shed->transform(), false); }, false},
      {"shed on", [&] { shed->SetActive(true); }, true},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(loco->activeInHierarchy(), step.locoActive) << step.what;
    for (const GameObject* o : all) EXPECT_EQ(o->activeInHierarchy(), WalkedActive(o)) << step.what;
  }
}

TEST_F(FrameCachesTest, ComponentsWithoutAFrameHookLeaveTheFrameOthersKeepIt) {
  GameObject* signal = Make("Signal");
  auto* ticker = signal->AddComponent<Ticker>();
  auto* late = signal->AddComponent<LateOnly>();
  signal->AddComponent<Component>();
  Frames(3);
  EXPECT_EQ(ticker->updates, 3);
  EXPECT_EQ(ticker->lateUpdates, 3);
  EXPECT_EQ(late->lateUpdates, 3);
  // Off and on again: still in the frame.
  ticker->SetEnabled(false);
  late->gameObject()->SetActive(false);
  Frames(2);
  EXPECT_EQ(ticker->updates, 3);
  EXPECT_EQ(late->lateUpdates, 3);
  ticker->SetEnabled(true);
  late->gameObject()->SetActive(true);
  Frames(2);
  EXPECT_EQ(ticker->updates, 5);
  EXPECT_EQ(late->lateUpdates, 5);
}

TEST_F(FrameCachesTest, ComponentsEnabledOrDestroyedDuringAFrameJoinOrLeaveTheNextOne) {
  GameObject* first = Make("First");
  auto* starter = first->AddComponent<Ticker>();
  GameObject* second = Make("Second");
  auto* waiting = second->AddComponent<Ticker>();
  waiting->SetEnabled(false);
  GameObject* third = Make("Third");
  int doomedUpdates = 0;
  third->AddComponent<Ticker>()->onUpdate = [&](Ticker& self) { doomedUpdates = self.updates; };
  Ticker* added = nullptr;
  starter->onUpdate = [&](Ticker& self) {
    if (self.updates != 2) return;
    waiting->SetEnabled(true);
    GameObject::Destroy(third);
    added = first->AddComponent<Ticker>();
  };
  Frames(2);
  EXPECT_EQ(doomedUpdates, 2);     // destroyed at the end of the frame that asked
  EXPECT_EQ(waiting->updates, 0);  // first enabled mid-frame: it starts with the next one
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->updates, 0);
  Frames(2);
  EXPECT_EQ(waiting->updates, 2);
  EXPECT_EQ(added->updates, 2);
  EXPECT_EQ(engine_->scenes().persistentScene()->FindPath("Third"), nullptr);
}

// The frame walks only the components that are on; those switched on again rejoin in the order
// they were made, whatever order they come back in, and one switched off by an earlier one in the
// same walk misses its turn.
TEST_F(FrameCachesTest, ComponentsSwitchedBackOnRunInTheOrderTheyWereMade) {
  std::vector<std::string> order;
  std::vector<Ticker*> tickers;
  for (const char* name : {"A", "B", "C"}) {
    Ticker* t = Make(name)->AddComponent<Ticker>();
    t->onUpdate = [&order](Ticker& self) { order.push_back(self.gameObject()->name()); };
    tickers.push_back(t);
  }
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
  for (Ticker* t : tickers) t->SetEnabled(false);
  tickers[1]->gameObject()->SetActive(false);
  Frames(1);
  order.clear();
  tickers[2]->SetEnabled(true);
  tickers[1]->SetEnabled(true);
  tickers[1]->gameObject()->SetActive(true);
  tickers[0]->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));

  order.clear();
  tickers[0]->onUpdate = [&](Ticker& self) {
    order.push_back("A");
    tickers[1]->SetEnabled(false);
    self.onUpdate = nullptr;
  };
  tickers[2]->onUpdate = [&](Ticker&) {
    order.push_back("C");
    tickers[1]->SetEnabled(true);
  };
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "C"}));
  order.clear();
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(tickers[1]->lateUpdates, 4) << "back on before the LateUpdate walk of that frame";
}

TEST_F(FrameCachesTest, MainCameraFollowsEnablingActivationDepthAndSceneOrder) {
  GameObject* rig = Make("Rig");
  auto* cab = Make("Cab", rig)->AddComponent<Camera>();
  auto* chase = Make("Chase")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cab);  // equal depth: the first in scene order
  cab->SetEnabled(false);
  EXPECT_EQ(Camera::main(), chase);
  cab->SetEnabled(true);
  EXPECT_EQ(Camera::main(), cab);
  cab->depth = -1;
  EXPECT_EQ(Camera::main(), chase);
  cab->depth = 0;
  rig->SetActive(false);
  EXPECT_EQ(Camera::main(), chase);
  rig->SetActive(true);
  chase->transform()->SetParent(rig->transform());
  rig->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  rig->SetActive(true);
  // Moved out from under a deactivated parent without any hook: it is not shown.
  GameObject* shed = Make("Shed");
  shed->SetActive(false);
  cab->transform()->SetParent(shed->transform());
  EXPECT_EQ(Camera::main(), chase);
  GameObject::Destroy(chase->gameObject());
  Frames(1);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(FrameCachesTest, MainCameraOfTheActiveSceneComesBeforeThePersistentOnes) {
  auto* kept = Make("Kept")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), kept);
  // The scene's camera is made after the kept one, yet its scene comes first.
  ASSERT_TRUE(engine_->scenes().LoadNow("Platform"));
  Camera* lens = engine_->scenes().activeScene()->FindPath("Lens")->GetComponent<Camera>();
  EXPECT_EQ(Camera::main(), lens);
  lens->SetEnabled(false);
  EXPECT_EQ(Camera::main(), kept);
}

// Names of the objects FindGameObjectsWithTag returns, in its order.
std::vector<std::string> NamesTagged(std::string_view tag) {
  std::vector<std::string> names;
  for (const GameObject* o : GameObject::FindGameObjectsWithTag(tag)) names.push_back(o->name());
  return names;
}

TEST_F(FrameCachesTest, TagLookupsFollowRetaggingActivationDestructionAndSceneOrder) {
  GameObject* depot = Make("Depot");
  GameObject* first = Make("First", depot);
  GameObject* second = Make("Second");
  first->SetTag("door");
  second->SetTag("door");
  using Names = std::vector<std::string>;
  EXPECT_EQ(GameObject::FindWithTag("door"), first);
  EXPECT_EQ(NamesTagged("door"), (Names{"First", "Second"}));
  depot->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("door"), second);
  depot->SetActive(true);
  first->SetTag("Players");
  EXPECT_EQ(GameObject::FindWithTag("door"), second);
  EXPECT_EQ(GameObject::FindWithTag("Players"), first);
  // The loaded scene's objects come before the persistent ones, whenever they were made.
  ASSERT_TRUE(engine_->scenes().LoadNow("Platform"));
  GameObject* lens = engine_->scenes().activeScene()->FindPath("Lens");
  lens->SetTag("door");
  EXPECT_EQ(NamesTagged("door"), (Names{"Lens", "Second"}));
  GameObject::Destroy(lens);
  EXPECT_EQ(GameObject::FindWithTag("door"), lens);  // still there until the frame ends
  Frames(1);
  EXPECT_EQ(NamesTagged("door"), (Names{"Second"}));
  second->SetTag("Untagged");
  EXPECT_EQ(GameObject::FindWithTag("door"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Untagged"), depot);
}

// Objects keep one copy of each tag between them; the text reads back as set whatever made it,
// and outlives the object that brought it in.
TEST_F(FrameCachesTest, ObjectsShareEachTagsTextAndItOutlivesThem) {
  GameObject* first = Make("First");
  GameObject* second = Make("Second");
  EXPECT_EQ(first->tag(), "Untagged");
  EXPECT_EQ(&first->tag(), &second->tag());
  {
    std::string made = "rail";
    made += "way";
    first->SetTag(made);
    made = "changed";
  }
  second->SetTag(std::string_view("railway"));
  EXPECT_EQ(first->tag(), "railway");
  EXPECT_EQ(&first->tag(), &second->tag());
  EXPECT_TRUE(second->CompareTag("railway"));
  EXPECT_FALSE(second->CompareTag("rail"));
  GameObject::Destroy(first);
  Frames(1);
  EXPECT_EQ(second->tag(), "railway");
  EXPECT_EQ(GameObject::FindWithTag("railway"), second);
  second->SetTag("Untagged");
  EXPECT_EQ(GameObject::FindWithTag("railway"), nullptr);
}

TEST_F(FrameCachesTest, ASteadyFrameAllocatesNothing) {
  for (int i = 0; i < 50; ++i) {
    GameObject* o = Make("Walker" + std::to_string(i));
    o->SetTag(i % 2 ? "walker" : "Untagged");
    auto* ticker = o->AddComponent<Ticker>();
    ticker->onUpdate = [](Ticker&) {
      GameObject::FindWithTag("walker");
      Camera::main();
      GameObject::Find("Walker3");
    };
    o->AddComponent<LateOnly>();
    o->AddComponent<Component>();
  }
  Make("Eye")->AddComponent<Camera>();
  Frames(10);
  const long before = ts::alloc_count::Count();
  Frames(300);
  EXPECT_EQ(ts::alloc_count::Count() - before, 0);
}

// Walkers taking leg after leg of a path, and a component switched on and off every frame, as
// passengers, road traffic and signal lamps do all through a level.
TEST_F(FrameCachesTest, WalkersAndComponentsSwitchedOnMidLevelAllocateNothing) {
  GameObject* route = Make("Route");
  route->AddComponent<WaypointPath>();
  const glm::vec3 corners[] = {{0, 0, 0}, {0, 0, 3}, {3, 0, 3}, {3, 0, 0}};
  for (const glm::vec3& corner : corners) Make("Corner", route)->transform()->SetPosition(corner);

  auto* walker = Make("Walker")->AddComponent<WaypointMover>();
  walker->path = route->GetComponent<WaypointPath>();
  walker->speed = 6;
  walker->StartMove();
  GameObject* car = Make("Car");
  car->AddComponent<NavigationAgent>()->speed = 6;
  auto* driver = car->AddComponent<NavWaypointMover>();
  driver->path = walker->path;
  driver->loop = true;
  driver->arrivalRadius = 0.5f;
  auto* lamp = Make("Lamp")->AddComponent<LateOnly>();

  int reached = 0;
  auto* watcher = Make("Watcher")->AddComponent<Ticker>();
  watcher->onUpdate = [&, walkerWas = -1, driverWas = -1](Ticker&) mutable {
    reached += (walker->currentPoint != walkerWas) + (driver->currentPoint != driverWas);
    walkerWas = walker->currentPoint;
    driverWas = driver->currentPoint;
    // Back and forth along the path, for ever.
    if (!walker->moving()) {
      walker->reverse = !walker->reverse;
      walker->StartMove();
    }
    lamp->SetEnabled(!lamp->enabled());
  };
  Frames(60);
  const int reachedBefore = reached;
  const int lateUpdatesBefore = lamp->lateUpdates;
  const long before = alloc_count::Count();
  Frames(300);
  EXPECT_EQ(alloc_count::Count() - before, 0);
  EXPECT_GT(reached - reachedBefore, 8);
  EXPECT_GT(lamp->lateUpdates - lateUpdatesBefore, 100);
}

}  // namespace
}  // namespace ts
