/*
 * Checks the order in which the engine runs component hooks, and which objects and components the
 * lookups return. Probe components push entries such as "Loco.Update" into a shared journal while
 * a test builds objects, toggles or destroys them and steps the engine by hand. Take() hands over
 * what was written since the previous call, so a bare Take() drops setup noise and the next
 * expectation covers just the steps after it. The fixture starts an engine on temporary scene data
 * and loads an empty scene before a test body runs, and a derived fixture adds an object tree for
 * the name and tag searches.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "HookJournal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {
namespace {

namespace fs = std::filesystem;
constexpr float kStep = 1.0f / 60.0f;

// A component that writes every hook it gets into the journal, under its label or else its
// object's name. A test can give it one extra thing to do in a hook (add a component, destroy an
// object, ...) to see how the engine copes with changes made from inside a frame.
class Probe : public Component {
 public:
  // Two probes on one object would write identical entries, so the scene text gives the pair on
  // "Platform" the labels "first" and "second".
  std::string label;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Timed() { Note("Timed"); }
  // The loop has no exit; co_await hands control back to the engine after one entry, so a frame
  // that resumes it adds a single "Sequence".
  Sequence EveryFrame() {
    while (true) {
      Note("Sequence");
      co_await NextFrame();
    }
  }

  // Runs `action` the next time the probe gets `hook`, once.
  void Once(std::string hook, std::function<void()> action) {
    // Assignment replaces an action still waiting for the same hook, so a probe holds at most one
    // per hook.
    actions_[std::move(hook)] = std::move(action);
  }

  // Exposes the label to the scene text, and Timed to Invoke, which asks for it by name.
  static void Describe(ClassBuilder<Probe>& c) { c.TS_FIELDS(Probe, label).TS_OPS(Probe, Timed); }

 private:
  // The entry is written before the action runs, so whatever the action causes comes later in the
  // journal: "Loco.Update" first, then "Wagon.Awake" for a component added from that Update.
  void Note(std::string_view hook) {
    journal.push_back((label.empty() ? gameObject()->name() : label) + "." + std::string(hook));
    auto it = actions_.find(hook);
    if (it == actions_.end()) return;
    // The action is moved out and its entry erased before the call. It can then register a new
    // action for the same hook without having that one erased, and the function object stays alive
    // in this local whatever the action does to the map.
    std::function<void()> action = std::move(it->second);
    actions_.erase(it);
    action();
  }

  // The transparent comparator std::less<> lets find() take the string_view directly; with the
  // default comparator that call would not compile.
  std::map<std::string, std::function<void()>, std::less<>> actions_;
};

// Holds nothing; it is only there to be looked up.
class Tender : public Component {};

// Gives each test a running engine with "Empty" as the active scene. The helpers and engine_ are
// public because the case lambdas reach them through a LifecycleTest&, and protected access from a
// derived test class does not extend to a reference to the base.
class LifecycleTest : public EngineFixture {
 protected:
  void SetUp() override {
    Registry::Global().Register<Probe>("LifecycleProbe");
    // The journal is shared by all tests in the process, so entries from an earlier one must not
    // leak into this one.
    journal.clear();
    fs::create_directories(data_.path() / "scenes");
    WriteScene("Empty", R"({"objects": []})");
    // One tree covers the load cases: an active object, an inactive child, an active child whose
    // component is disabled, and an object with two probes.
    WriteScene("Depot", R"({"objects": [
      {"name": "Yard", "components": [{"class": "LifecycleProbe"}], "children": [
        {"name": "Shed", "active": false, "components": [{"class": "LifecycleProbe"}]},
        {"name": "Signal", "components": [{"class": "LifecycleProbe", "enabled": false}]}
      ]},
      {"name": "Platform", "components": [
        {"class": "LifecycleProbe", "label": "first"},
        {"class": "LifecycleProbe", "label": "second"}
      ]}
    ]})");
    StartEngine(data_.str());
    // Make() creates objects in the active scene without checking for one, so a scene has to be
    // loaded before the test body runs.
    ASSERT_TRUE(engine_->scenes().LoadNow("Empty"));
  }

  void TearDown() override {
    // The base goes first so that hooks written while it tears down are cleared as well.
    EngineFixture::TearDown();
    journal.clear();
  }

 public:
  using EngineFixture::engine_;

  void WriteScene(const std::string& name, const std::string& text) {
    data_.WriteScene(name, text);
  }

  // Without a parent the object becomes a root of the active scene. The pointer must not be used
  // after a LoadNow() has replaced that scene.
  GameObject* Make(std::string name, GameObject* parent = nullptr) {
    return engine_->scenes().activeScene()->CreateObject(std::move(name), parent);
  }

  void Frame() { engine_->Frame(kStep); }

  TempData data_{"lifecycle"};
};

// Awake and OnEnable run inside AddComponent, before any frame; Start waits for the next frame and
// comes ahead of that frame's Update.
TEST_F(LifecycleTest, CreationRunsAwakeThenOnEnableAndStartOnceBeforeTheFirstUpdate) {
  Make("Loco")->AddComponent<Probe>();
  EXPECT_EQ(Take(), (Strings{"Loco.Awake", "Loco.OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"Loco.Start", "Loco.Update", "Loco.LateUpdate"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"Loco.Update", "Loco.LateUpdate"}));
}

TEST_F(LifecycleTest, FrameRunsUpdateThenTimedCallsAndSequencesThenLateUpdate) {
  auto* probe = Make("Loco")->AddComponent<Probe>();
  Frame();
  // A delay of zero still waits for the timed step of the next frame, which is why "Timed" comes
  // after "Update" below.
  probe->Invoke("Timed", 0);
  probe->StartCoroutine(probe->EveryFrame());
  // Drops the first frame, with its Start, and anything written while the sequence was being
  // started.
  Take();
  Frame();
  EXPECT_EQ(Take(), (Strings{"Loco.Update", "Loco.Timed", "Loco.Sequence", "Loco.LateUpdate"}));
}

// The new probe gets neither Update nor LateUpdate in the frame that adds it. In the next frame
// Loco still updates before Wagon although the Wagon object was made first: the order follows the
// components, not the objects.
TEST_F(LifecycleTest, ComponentAddedDuringUpdateWakesAtOnceAndStartsNextFrame) {
  GameObject* wagon = Make("Wagon");
  Make("Loco")->AddComponent<Probe>()->Once("Update", [wagon] { wagon->AddComponent<Probe>(); });
  Take();
  Frame();
  EXPECT_EQ(Take(), (Strings{"Loco.Start", "Loco.Update", "Wagon.Awake", "Wagon.OnEnable",
                             "Loco.LateUpdate"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"Wagon.Start", "Loco.Update", "Wagon.Update", "Loco.LateUpdate",
                             "Wagon.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectFirstBecomesActive) {
  struct Made {
    GameObject* wagon;       // the object that holds the probe
    GameObject* switchedOn;  // the object whose activation wakes it
  };
  struct Case {
    const char* what;
    std::function<Made(LifecycleTest&)> make;
  };
  const Case cases[] = {
      {"object itself inactive",
       [](LifecycleTest& t) {
         GameObject* wagon = t.Make("Wagon");
         wagon->SetActive(false);
         return Made{wagon, wagon};
       }},
      {"parent inactive",
       [](LifecycleTest& t) {
         GameObject* train = t.Make("Train");
         train->SetActive(false);
         return Made{t.Make("Wagon", train), train};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading the scene again removes the previous case's objects, and the Take() after it drops
    // the hooks of that unload.
    ASSERT_TRUE(engine_->scenes().LoadNow("Empty"));
    Take();
    const Made made = c.make(*this);
    // Adding a component to an inactive object writes nothing, and the frame that follows does not
    // wake it either.
    made.wagon->AddComponent<Probe>();
    Frame();
    EXPECT_EQ(Take(), Strings{});
    EXPECT_FALSE(made.wagon->activeInHierarchy());

    // Activation runs Awake and OnEnable before SetActive returns, also when it is the parent that
    // is switched on; Start again waits for the frame.
    made.switchedOn->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"Wagon.Awake", "Wagon.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Strings{"Wagon.Start", "Wagon.Update", "Wagon.LateUpdate"}));
  }
}

TEST_F(LifecycleTest, SceneLoadWakesActiveObjectsAndUnloadRunsOnDisableThenOnDestroy) {
  ASSERT_TRUE(engine_->scenes().LoadNow("Depot"));
  const Strings loaded = Take();
  Frame();
  // Discards the Start and update entries, so that the second list holds just what the unload
  // wrote.
  Take();
  ASSERT_TRUE(engine_->scenes().LoadNow("Empty"));
  const Strings unloaded = Take();

  struct Case {
    const char* probe;
    Strings onLoad;
    Strings onUnload;
  };
  const Case cases[] = {
      {"Yard", {"Awake", "OnEnable"}, {"OnDisable", "OnDestroy"}},
      // A disabled component wakes, but was never enabled, so it is never disabled either.
      {"Signal", {"Awake"}, {"OnDestroy"}},
      // An object that was never active never woke, so it has nothing to tear down.
      {"Shed", {}, {}},
      {"first", {"Awake", "OnEnable"}, {"OnDisable", "OnDestroy"}},
      {"second", {"Awake", "OnEnable"}, {"OnDisable", "OnDestroy"}},
  };
  // Hooks are compared probe by probe, so the order between different objects is left open here.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    EXPECT_EQ(HooksOf(loaded, c.probe), c.onLoad);
    EXPECT_EQ(HooksOf(unloaded, c.probe), c.onUnload);
  }
  // The scene held five probes, including the one on Shed that never woke; the unload must release
  // that one too.
  EXPECT_EQ(engine_->trackedComponents(), 0);
  Frame();
  EXPECT_EQ(Take(), Strings{});
}

TEST_F(LifecycleTest, ActivationRunsHooksDownTheHierarchyButLeavesInactiveChildrenAlone) {
  GameObject* train = Make("Train");
  GameObject* loco = Make("Loco", train);
  GameObject* wagon = Make("Wagon", train);
  // Switched off before the probes are added, so those on Wagon and Seat stay asleep through the
  // first frame, while Train and Loco wake and start.
  wagon->SetActive(false);
  GameObject* seat = Make("Seat", wagon);
  for (GameObject* o : {train, loco, wagon, seat}) o->AddComponent<Probe>();
  Frame();
  Take();

  // Only Train and Loco write OnDisable, parent first. Wagon and Seat were never enabled, so they
  // have nothing to undo.
  train->SetActive(false);
  EXPECT_EQ(Take(), (Strings{"Train.OnDisable", "Loco.OnDisable"}));
  // Deactivating a parent leaves the child's own flag set; only its state in the hierarchy
  // changes. That flag is what brings Loco back with Train.
  EXPECT_TRUE(loco->activeSelf());
  EXPECT_FALSE(loco->activeInHierarchy());
  Frame();
  EXPECT_EQ(Take(), Strings{});

  train->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"Train.OnEnable", "Loco.OnEnable"}));
  EXPECT_FALSE(wagon->activeInHierarchy());
  EXPECT_FALSE(seat->activeInHierarchy());
  EXPECT_TRUE(seat->activeSelf());

  // The first activation reaches down to Seat, whose own flag was on all along, and finishes
  // Wagon's two hooks before Seat's.
  wagon->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"Wagon.Awake", "Wagon.OnEnable", "Seat.Awake", "Seat.OnEnable"}));
  EXPECT_TRUE(seat->activeInHierarchy());
  Frame();
  // Both pending Starts run before any Update. Train and Loco started in the first frame, so they
  // are absent from that part.
  EXPECT_EQ(Take(), (Strings{"Wagon.Start", "Seat.Start", "Train.Update", "Loco.Update",
                             "Wagon.Update", "Seat.Update", "Train.LateUpdate", "Loco.LateUpdate",
                             "Wagon.LateUpdate", "Seat.LateUpdate"}));
}

// Moving an object under an inactive parent turns it off as deactivating it would, and moving it
// back under an active one turns it on again; a move that changes nothing runs no hook.
TEST_F(LifecycleTest, ReparentingAcrossAnInactiveParentRunsOnDisableAndOnEnable) {
  GameObject* yard = Make("Yard");
  GameObject* shed = Make("Shed");
  shed->SetActive(false);
  GameObject* loco = Make("Loco", yard);
  loco->AddComponent<Probe>();
  Frame();
  Take();

  loco->transform()->SetParent(shed->transform());
  EXPECT_FALSE(loco->activeInHierarchy());
  EXPECT_EQ(Take(), Strings{"Loco.OnDisable"});
  Frame();
  EXPECT_EQ(Take(), Strings{});

  loco->transform()->SetParent(nullptr, false);
  EXPECT_TRUE(loco->activeInHierarchy());
  EXPECT_EQ(Take(), Strings{"Loco.OnEnable"});

  // Loco goes from the root to an active parent, so its state in the hierarchy stays the same and
  // no hook runs.
  loco->transform()->SetParent(yard->transform());
  EXPECT_EQ(Take(), Strings{});
  Frame();
  EXPECT_EQ(Take(), (Strings{"Loco.Update", "Loco.LateUpdate"}));
}

TEST_F(LifecycleTest, ReactivationRunsOnEnableAgainButNeverAwakeOrStart) {
  GameObject* loco = Make("Loco");
  loco->AddComponent<Probe>();
  Frame();
  Take();
  loco->SetActive(true);  // already active: nothing to do
  loco->SetActive(false);
  // The repeated call finds the object already off, so just one OnDisable is expected.
  loco->SetActive(false);
  loco->SetActive(true);
  Frame();
  EXPECT_EQ(Take(), (Strings{"Loco.OnDisable", "Loco.OnEnable", "Loco.Update", "Loco.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsTheFrameAndKeepsItsFlagWhileItsObjectIsOff) {
  GameObject* loco = Make("Loco");
  auto* probe = loco->AddComponent<Probe>();
  Frame();
  Take();

  probe->SetEnabled(false);
  // Disabling twice writes one OnDisable, and the frame afterwards adds neither Update nor
  // LateUpdate.
  probe->SetEnabled(false);
  EXPECT_FALSE(probe->isActiveAndEnabled());
  Frame();
  EXPECT_EQ(Take(), (Strings{"Loco.OnDisable"}));

  // Enabling while the object is off only sets the flag; the object's activation runs OnEnable.
  loco->SetActive(false);
  probe->SetEnabled(true);
  // Switching the object off added no second OnDisable either, because the component was already
  // disabled.
  EXPECT_EQ(Take(), Strings{});
  loco->SetActive(true);
  Frame();
  EXPECT_EQ(Take(), (Strings{"Loco.OnEnable", "Loco.Update", "Loco.LateUpdate"}));
}

// Disabling before the first frame postpones Start instead of dropping it: it runs in the first
// frame that finds the component enabled, after a second OnEnable.
TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
  auto* probe = Make("Loco")->AddComponent<Probe>();
  probe->SetEnabled(false);
  Frame();
  EXPECT_EQ(Take(), (Strings{"Loco.Awake", "Loco.OnEnable", "Loco.OnDisable"}));
  probe->SetEnabled(true);
  Frame();
  EXPECT_EQ(Take(), (Strings{"Loco.OnEnable", "Loco.Start", "Loco.Update", "Loco.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAfterTheWalksAreDone) {
  GameObject* guard = Make("Guard");
  GameObject* train = Make("Train");
  GameObject* loco = Make("Loco", train);
  guard->AddComponent<Probe>();
  train->AddComponent<Probe>();
  loco->AddComponent<Probe>();
  Frame();
  Take();

  // The child first, then its parent: each goes once.
  guard->GetComponent<Probe>()->Once("Update", [train, loco] {
    // Loco is torn down by its own request before Train's turn comes, so Train's teardown must not
    // reach it again, and the second request for Train must have no effect.
    GameObject::Destroy(loco);
    GameObject::Destroy(train);
    GameObject::Destroy(train);
    // Runs right after the three requests, in the same hook: objects waiting to be destroyed can
    // still be found by path.
    journal.push_back(GameObject::Find("Train/Loco") == loco ? "still found" : "gone");
  });
  Frame();
  // Both objects finish Update and LateUpdate first. Teardown then goes object by object in the
  // order of the requests, with OnDisable and OnDestroy together for each.
  EXPECT_EQ(Take(),
            (Strings{"Guard.Update", "still found", "Train.Update", "Loco.Update",
                     "Guard.LateUpdate", "Train.LateUpdate", "Loco.LateUpdate", "Loco.OnDisable",
                     "Loco.OnDestroy", "Train.OnDisable", "Train.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("Train"), nullptr);
  EXPECT_EQ(engine_->scenes().activeScene()->objects().size(), 1u);
  // Three probes were added and two went with Loco and Train, which leaves Guard's.
  EXPECT_EQ(engine_->trackedComponents(), 1);
  Frame();
  EXPECT_EQ(Take(), (Strings{"Guard.Update", "Guard.LateUpdate"}));
}

// A Destroy may be asked for at any moment, also from the teardown hooks of objects that are going
// away themselves; the queue must never keep an object whose memory is gone.
TEST_F(LifecycleTest, DestroyOfAnObjectThatIsTornDownMeanwhileIsDropped) {
  struct Case {
    const char* what;
    // Sets up "Train" with a child "Loco" and asks for the destroys.
    std::function<void(LifecycleTest&, GameObject* train, GameObject* loco)> act;
  };
  const Case cases[] = {
      {"asked between frames, then the scene unloads",
       [](LifecycleTest& t, GameObject* train, GameObject*) {
         GameObject::Destroy(train);
         ASSERT_TRUE(t.engine_->scenes().LoadNow("Empty"));
       }},
      {"asked by a teardown hook while the scene unloads",
       [](LifecycleTest& t, GameObject* train, GameObject* loco) {
         train->GetComponent<Probe>()->Once("OnDestroy", [loco] { GameObject::Destroy(loco); });
         ASSERT_TRUE(t.engine_->scenes().LoadNow("Empty"));
       }},
      {"asked by a parent's OnDestroy for its own child",
       [](LifecycleTest& t, GameObject* train, GameObject* loco) {
         train->GetComponent<Probe>()->Once("OnDestroy", [loco] { GameObject::Destroy(loco); });
         GameObject::Destroy(train);
         t.Frame();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(engine_->scenes().LoadNow("Empty"));
    GameObject* train = Make("Train");
    GameObject* loco = Make("Loco", train);
    train->AddComponent<Probe>();
    loco->AddComponent<Probe>();
    Take();
    c.act(*this, train, loco);
    // The frames give a request left in the queue the chance to act on an object that is gone, or
    // to run its hooks a second time.
    Frame();
    Frame();
    // Only the teardown matters here: each object's hooks ran once, in order.
    auto teardownOf = [hooks = Take()](const std::string& name) {
      Strings teardown = HooksOf(hooks, name);
      // Keeps the names that begin with "On". In the last case Start, Update, LateUpdate,
      // OnDisable, OnDestroy becomes OnDisable, OnDestroy. OnEnable would pass the filter too, but
      // the Take() before the action has already dropped it.
      std::erase_if(teardown, [](const std::string& h) { return !h.starts_with("On"); });
      return teardown;
    };
    EXPECT_EQ(teardownOf("Train"), (Strings{"OnDisable", "OnDestroy"}));
    EXPECT_EQ(teardownOf("Loco"), (Strings{"OnDisable", "OnDestroy"}));
    EXPECT_TRUE(engine_->scenes().activeScene()->objects().empty());
  }
}

// Adds a tree for the searches: Yard holds Signal and the inactive Shed, which holds Bench; Siding
// is inactive and holds Points; Clock lives in the persistent scene. Yard, Shed and Clock share
// the tag "Depot", so one tag covers an active, an inactive and a persistent object.
class FindTest : public LifecycleTest {
 protected:
  void SetUp() override {
    LifecycleTest::SetUp();
    GameObject* yard = Make("Yard");
    yard->SetTag("Depot");
    GameObject* shed = Make("Shed", yard);
    shed->SetTag("Depot");
    Make("Bench", shed);
    Make("Signal", yard)->SetTag("Signal");
    shed->SetActive(false);
    GameObject* siding = Make("Siding");
    Make("Points", siding);
    siding->SetActive(false);
    engine_->scenes().persistentScene()->CreateObject("Clock")->SetTag("Depot");
  }
};

// A bare name matches at any depth, as "Signal" does below Yard, while a path must name the
// parents in order. One inactive object on the way down hides everything under it.
TEST_F(FindTest, FindsActiveObjectsByNameOrPathAndSkipsInactiveOnes) {
  struct Case {
    const char* query;
    const char* found;  // path of the object found, or nullptr
  };
  const Case cases[] = {
      {"Yard", "Yard"},
      {"Signal", "Yard/Signal"},
      {"Yard/Signal", "Yard/Signal"},
      {"Clock", "Clock"},  // objects that survive scene changes are found too
      {"Shed", nullptr},
      {"Bench", nullptr},  // active itself, but under an inactive parent
      {"Yard/Shed/Bench", nullptr},
      {"Siding/Points", nullptr},
      {"Signal/Yard", nullptr},
      {"Turntable", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    GameObject* found = GameObject::Find(c.query);
    if (c.found == nullptr) {
      // The streamed message is evaluated only when the check fails, and then found is not null,
      // so path() is not called on a null pointer.
      EXPECT_EQ(found, nullptr) << found->path();
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->path(), c.found);
    }
  }
  // FindChild returns Shed although it is inactive, which GameObject::Find would not do. Once Shed
  // is on, Bench can be found by name and by path without being touched itself.
  GameObject::Find("Yard")->FindChild("Shed")->SetActive(true);
  ASSERT_NE(GameObject::Find("Yard/Shed/Bench"), nullptr);
  EXPECT_EQ(GameObject::Find("Bench"), GameObject::Find("Yard/Shed/Bench"));
}

TEST_F(FindTest, FindsActiveObjectsByTag) {
  ASSERT_NE(GameObject::FindWithTag("Signal"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Signal")->name(), "Signal");
  // Clock carries the same tag, but the match in the active scene comes before the one in the
  // persistent scene.
  EXPECT_EQ(GameObject::FindWithTag("Depot"), GameObject::Find("Yard"));
  EXPECT_EQ(GameObject::FindWithTag("Guard"), nullptr);

  Strings tagged;
  for (GameObject* o : GameObject::FindGameObjectsWithTag("Depot")) tagged.push_back(o->path());
  // Shed has the tag too and is left out because it is inactive.
  EXPECT_EQ(tagged, (Strings{"Yard", "Clock"}));

  GameObject::Find("Yard")->SetActive(false);
  tagged.clear();
  for (GameObject* o : GameObject::FindGameObjectsWithTag("Depot")) tagged.push_back(o->path());
  EXPECT_EQ(tagged, (Strings{"Clock"}));
  // Signal's own flag is still on; it drops out because its parent Yard was switched off.
  EXPECT_EQ(GameObject::FindWithTag("Signal"), nullptr);
}

TEST_F(LifecycleTest, ComponentLookupsWalkSiblingsParentsAndChildren) {
  GameObject* train = Make("Train");
  GameObject* loco = Make("Loco", train);
  GameObject* wagon = Make("Wagon", train);
  GameObject* cab = Make("Cab", loco);  // made last, but comes before Wagon depth first
  wagon->SetActive(false);
  auto* tender = train->AddComponent<Tender>();
  for (GameObject* o : {train, loco, wagon, cab}) o->AddComponent<Probe>();
  auto* locoProbe = loco->GetComponent<Probe>();
  ASSERT_NE(locoProbe, nullptr);
  EXPECT_EQ(locoProbe->gameObject(), loco);

  EXPECT_EQ(loco->GetComponent<Tender>(), nullptr);
  // Asking through a component searches the object it sits on, so the answer matches the line
  // before.
  EXPECT_EQ(locoProbe->GetComponent<Tender>(), nullptr);
  // The search climbs two levels, from Cab past Loco to Train.
  EXPECT_EQ(cab->GetComponentInParent<Tender>(), tender);
  EXPECT_EQ(locoProbe->GetComponentInParent<Probe>(), locoProbe);  // itself first

  auto objectsOf = [](const std::vector<Probe*>& probes) {
    Strings names;
    for (Probe* p : probes) names.push_back(p->gameObject()->name());
    return names;
  };
  // Depth first, Cab follows its parent Loco. The inactive Wagon is left out unless the argument
  // is true, as in the next call.
  EXPECT_EQ(objectsOf(train->GetComponentsInChildren<Probe>()), (Strings{"Train", "Loco", "Cab"}));
  EXPECT_EQ(objectsOf(tender->GetComponentsInChildren<Probe>(true)),
            (Strings{"Train", "Loco", "Cab", "Wagon"}));
  // The filter applies to the starting object as well: asked on the inactive Wagon itself, the
  // default search returns nothing.
  EXPECT_EQ(objectsOf(wagon->GetComponentsInChildren<Probe>()), Strings{});
  EXPECT_EQ(objectsOf(wagon->GetComponentsInChildren<Probe>(true)), (Strings{"Wagon"}));
}

}  // namespace
}  // namespace ts
