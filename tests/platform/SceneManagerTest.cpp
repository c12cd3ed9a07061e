/*
 * Drives scene loading through a running engine and reads the effects from a shared journal of
 * lifecycle hooks. Scene files go into a scratch folder, and their probes append a label and hook
 * name to the journal; a test asks for a load, runs frames, then takes the journal and checks what
 * ran and in which order. LoadNow swaps scenes at once, LoadScene at the end of the frame, and
 * LoadSceneAsync in the background through an operation that can be held back. Tests take the
 * journal before the step they measure, so that earlier entries do not count.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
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

bool Contains(const Strings& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Notes its hooks. From scene data it can ask for a scene load in its first Update, keep its
// object across scene changes, start a sequence and a timed call, and destroy another object
// while it is torn down itself.
class ManagerProbe : public Component {
 public:
  std::string label;
  std::string loadOnUpdate;
  bool keep = false;
  bool ticking = false;
  GameObject* sweep = nullptr;

  void Awake() override {
    Note("Awake");
    // Done as early as Awake, so the object is already marked to survive when a later load ends
    // its scene.
    if (keep) GameObject::DontDestroyOnLoad(gameObject());
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    // Only ticking probes give the scheduler work, so its counts in the tests equal the number of
    // ticking probes still alive.
    if (!ticking) return;
    StartCoroutine(EveryFrame());
    // Half a second outlasts the two frames run before the scene change but not the forty after
    // it, so the call is still pending when the old scene ends.
    Invoke("Timed", 0.5);
  }
  void Update() override {
    // An ordinary Update leaves no entry, which is why a quiet frame shows up in the journal as a
    // single LateUpdate.
    if (loadOnUpdate.empty()) return;
    Note("Update asks for " + loadOnUpdate);
    Engine::Current().scenes().LoadScene(loadOnUpdate);
    // The load waits for the end of the frame, so this probe is still alive here. Clearing the
    // name keeps it from asking again in a later frame.
    loadOnUpdate.clear();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override {
    Note("OnDestroy");
    // Runs for every destroyed probe, mostly with a null sweep, so it relies on Destroy accepting
    // null.
    GameObject::Destroy(sweep);
  }
  void Timed() { Note("Timed"); }

  static void Describe(ClassBuilder<ManagerProbe>& c) {
    c.TS_FIELDS(ManagerProbe, label, loadOnUpdate, keep, ticking, sweep);
    c.TS_OPS(ManagerProbe, Timed);
  }

 private:
  Sequence EveryFrame() {
    // Never finishes by itself: it notes one entry a frame until the scheduler drops it, so any
    // entry after a load shows that the sequence lived on.
    while (true) {
      Note("Sequence");
      co_await NextFrame();
    }
  }
  void Note(const std::string& hook) { journal.push_back(label + "." + hook); }
};

// A scene of one object with a probe labelled after the scene.
std::string OneProbe(const std::string& label, const std::string& fields = "") {
  // The extra fields follow the label's closing quote directly, so they must begin with a comma,
  // as in `, "loadOnUpdate": "MainMenu"`.
  return R"({"objects": [{"name": "Root", "components": [{"class": "ManagerProbe", "label": ")" +
         label + "\"" + fields + "}]}]}";
}

class SceneManagerTest : public EngineFixture {
 protected:
  void SetUp() override {
    // Scene data names this class, so it must be registered before the first load at the end of
    // SetUp.
    Registry::Global().Register<ManagerProbe>("ManagerProbe");
    journal.clear();
    fs::create_directories(data_.path() / "scenes");
    for (const std::string& name : SceneManager::BuildList()) WriteScene(name, OneProbe(name));
    // Reachable from the scenes folder as "../Outside": a name must never get there.
    std::ofstream(data_.path() / "Outside.json") << OneProbe("Outside");
    StartEngine(data_.str());
    // Each test starts with Splash active and its Awake and OnEnable already in the journal; Start
    // waits for the first frame.
    ASSERT_TRUE(scenes().LoadNow("Splash"));
  }

  void TearDown() override {
    // The base goes first, so any hooks its teardown sets off are in the journal before it is
    // emptied for the next test.
    EngineFixture::TearDown();
    journal.clear();
  }

  void WriteScene(const std::string& name, const std::string& text) {
    data_.WriteScene(name, text);
  }

  SceneManager& scenes() { return engine_->scenes(); }
  std::string ActiveName() { return scenes().activeScene()->name(); }

  TempData data_{"scenes"};
};

TEST_F(SceneManagerTest, BuildListHasTheFiveScenesInOrder) {
  const Strings names{"Splash", "MainMenu", "Trainselection", "Levelselection", "gameplay"};
  EXPECT_EQ(SceneManager::BuildList(), names);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(SceneManager::BuildIndexOf(names[i]), static_cast<int>(i)) << names[i];
  }
  EXPECT_EQ(SceneManager::BuildIndexOf("EngineDemo"), -1);
  // Names match by exact case: "Splash" is at position 0, "splash" is unknown.
  EXPECT_EQ(SceneManager::BuildIndexOf("splash"), -1);
}

TEST_F(SceneManagerTest, LoadsByPositionAndByNameAtTheEndOfTheFrame) {
  const Strings& list = SceneManager::BuildList();
  // Counts down because Splash is active at first: starting at 0 would ask for the running scene,
  // and the check that the name has not changed yet would fail.
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    SCOPED_TRACE(list[i]);
    scenes().LoadScene(i);
    EXPECT_NE(ActiveName(), list[i]) << "loaded before the frame ended";
    Frames(1);
    EXPECT_EQ(ActiveName(), list[i]);
    EXPECT_EQ(scenes().activeScene()->buildIndex(), i);
    ASSERT_NE(GameObject::Find("Root"), nullptr);
    EXPECT_EQ(GameObject::Find("Root")->GetComponent<ManagerProbe>()->label, list[i]);
  }
  // This pass begins by reloading Splash, left active by the loop above, so it has no check before
  // the frame ends.
  for (const std::string& name : list) {
    SCOPED_TRACE(name);
    scenes().LoadScene(name);
    Frames(1);
    EXPECT_EQ(ActiveName(), name);
    EXPECT_EQ(scenes().activeScene()->buildIndex(), SceneManager::BuildIndexOf(name));
  }
}

TEST_F(SceneManagerTest, EveryLoadCountsAReloadOfTheRunningSceneToo) {
  // SetUp has already loaded a scene, so the counts are taken relative to this value.
  const unsigned long long before = scenes().sceneLoads();
  scenes().LoadScene("Splash");
  Frames(1);
  EXPECT_EQ(scenes().sceneLoads(), before + 1) << "the same scene loaded again";
  scenes().LoadScene("MainMenu");
  Frames(1);
  ASSERT_TRUE(scenes().LoadNow("MainMenu"));
  // One for Splash, one for MainMenu at the end of its frame, and one for loading MainMenu again
  // at once.
  EXPECT_EQ(scenes().sceneLoads(), before + 3);
  EXPECT_FALSE(scenes().LoadNow("Roundhouse"));
  EXPECT_EQ(scenes().sceneLoads(), before + 3) << "a refused load replaces nothing";
}

TEST_F(SceneManagerTest, UnknownOrUnsafeScenesAreRefusedWithALogLineAndTheSceneStays) {
  struct Case {
    const char* what;
    std::function<void(SceneManager&)> ask;
    std::string logged;
  };
  const Case cases[] = {
      {"position past the end", [](SceneManager& s) { s.LoadScene(5); }, "no scene at position 5"},
      {"negative position", [](SceneManager& s) { s.LoadScene(-1); }, "no scene at position -1"},
      {"unknown name", [](SceneManager& s) { s.LoadScene("Roundhouse"); },
       "Roundhouse.json: /: cannot open the file"},
      {"name with a parent step", [](SceneManager& s) { s.LoadScene("../Outside"); },
       "\"../Outside\" is not a scene name"},
      {"name with a folder", [](SceneManager& s) { s.LoadScene("scenes/Splash"); },
       "\"scenes/Splash\" is not a scene name"},
      {"name with an extension", [](SceneManager& s) { s.LoadScene("Splash.json"); },
       "\"Splash.json\" is not a scene name"},
      {"empty name", [](SceneManager& s) { s.LoadScene(""); }, "\"\" is not a scene name"},
      {"at once, with a parent step",
       [](SceneManager& s) { EXPECT_FALSE(s.LoadNow("../Outside")); },
       "\"../Outside\" is not a scene name"},
      {"in the background, with a parent step",
       [](SceneManager& s) { EXPECT_FALSE(s.LoadSceneAsync("../Outside")->isDone()); },
       "\"../Outside\" is not a scene name"},
  };
  // Gets Splash's Start out of the way, so that three quiet frames give exactly three LateUpdate
  // entries in each case.
  Frames(1);
  // Kept as a pointer because comparing names would not notice that Splash had been replaced by a
  // fresh copy of itself.
  Scene* running = scenes().activeScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::Clear();
    Take();
    c.ask(scenes());
    // A deferred or background request acts only as frames pass, so a wrongly accepted one gets
    // three frames to show itself.
    Frames(3);
    EXPECT_EQ(scenes().activeScene(), running);
    EXPECT_EQ(Take(), Strings(3, "Splash.LateUpdate")) << "the running scene was disturbed";
    const auto& lines = Log::Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](std::string_view line) {
      return line.find(c.logged) != std::string::npos;
    })) << (lines.empty() ? "nothing logged" : lines.back());
  }
}

TEST_F(SceneManagerTest, LoadAskedDuringUpdateReplacesTheSceneAfterTheFrame) {
  WriteScene("Splash", OneProbe("Splash", R"(, "loadOnUpdate": "MainMenu")"));
  // Loads the rewritten file over the Splash from SetUp, so the running probe now carries the
  // request.
  ASSERT_TRUE(scenes().LoadNow("Splash"));
  Take();
  Frames(1);
  // The old scene still gets its LateUpdate after the request, then ends completely before the new
  // one wakes. MainMenu's Start belongs to the next frame.
  EXPECT_EQ(Take(), (Strings{"Splash.Start", "Splash.Update asks for MainMenu", "Splash.LateUpdate",
                             "Splash.OnDisable", "Splash.OnDestroy", "MainMenu.Awake",
                             "MainMenu.OnEnable"}));
  EXPECT_EQ(ActiveName(), "MainMenu");
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"MainMenu.Start", "MainMenu.LateUpdate"}));
}

TEST_F(SceneManagerTest, LoadingEndsTheOldSceneWithItsWorkAndKeepsSurvivors) {
  // Depot is not in the build list and is loaded by its file name alone. Its objects meet the end
  // of the scene in different states: running with a child, inactive, disabled, kept across loads,
  // and destroying another object during the teardown.
  WriteScene("Depot", R"({"objects": [
    {"name": "Yard", "components": [{"class": "ManagerProbe", "label": "yard", "ticking": true}],
     "children": [{"name": "Shed", "components": [{"class": "ManagerProbe", "label": "shed"}]}]},
    {"name": "Off", "active": false, "components": [{"class": "ManagerProbe", "label": "off"}]},
    {"name": "Idle", "components": [{"class": "ManagerProbe", "label": "idle", "enabled": false}]},
    {"name": "Clock", "components": [
      {"class": "ManagerProbe", "label": "clock", "ticking": true, "keep": true}]},
    {"name": "Sweeper", "components": [
      {"class": "ManagerProbe", "label": "sweeper", "sweep": "Yard/Shed"}]}
  ]})");
  ASSERT_TRUE(scenes().LoadNow("Depot"));
  Frames(2);
  Strings before = Take();
  ASSERT_TRUE(Contains(before, "yard.Sequence"));
  ASSERT_TRUE(Contains(before, "clock.Sequence"));
  // The two ticking probes, yard and clock, hold one sequence and one timed call each.
  EXPECT_EQ(engine_->scheduler().runningSequences(), 2);
  EXPECT_EQ(engine_->scheduler().pendingCalls(), 2);

  ASSERT_TRUE(scenes().LoadNow("MainMenu"));
  const Strings load = Take();
  EXPECT_EQ(HooksOf(load, "yard"), (Strings{"OnDisable", "OnDestroy"}));
  // Shed can go in two ways, with its parent Yard or by the sweeper's OnDestroy. Its hooks must
  // run exactly once whichever comes first.
  EXPECT_EQ(HooksOf(load, "shed"), (Strings{"OnDisable", "OnDestroy"}));
  EXPECT_EQ(HooksOf(load, "sweeper"), (Strings{"OnDisable", "OnDestroy"}));
  EXPECT_EQ(HooksOf(load, "idle"), (Strings{"OnDestroy"}));  // woke, never enabled
  EXPECT_EQ(HooksOf(load, "off"), Strings{});                // never woke
  EXPECT_EQ(HooksOf(load, "clock"), Strings{});
  ASSERT_FALSE(load.empty());
  EXPECT_EQ(load.back(), "MainMenu.OnEnable") << "the new scene woke before the old one ended";
  // Yard's sequence and call ended with its scene; what remains belongs to clock.
  EXPECT_EQ(engine_->scheduler().runningSequences(), 1);
  EXPECT_EQ(engine_->scheduler().pendingCalls(), 1);

  Frames(40);
  const Strings after = Take();
  EXPECT_EQ(HooksOf(after, "yard"), Strings{}) << "old scene's sequence or timed call ran on";
  // Exactly one entry for each of the 40 frames: the kept sequence neither skips a frame nor runs
  // twice because of the load.
  EXPECT_EQ(std::count(after.begin(), after.end(), "clock.Sequence"), 40);
  EXPECT_TRUE(Contains(after, "clock.Timed"));
  ASSERT_NE(GameObject::Find("Clock"), nullptr);
  // Keeping an object moves it out of the loaded scene into the persistent one, where Find still
  // reaches it.
  EXPECT_EQ(GameObject::Find("Clock")->scene(), scenes().persistentScene());
  EXPECT_EQ(GameObject::Find("Yard"), nullptr);
}

TEST_F(SceneManagerTest, HeldBackgroundLoadWaitsAtNineTenthsWhileTheOldSceneRuns) {
  AsyncOperation* op = scenes().LoadSceneAsync("MainMenu");
  // Set before any frame runs, so the load has no chance to activate first.
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  EXPECT_FALSE(op->isDone());
  Take();
  float last = 0;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    // Progress may stand still but not go back, and 0.9 is its ceiling while activation is held.
    ASSERT_GE(op->progress(), last);
    ASSERT_LE(op->progress(), 0.9f);
    ASSERT_FALSE(op->isDone()) << "frame " << frame;
    last = op->progress();
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(ActiveName(), "Splash");
  const Strings held = Take();
  EXPECT_EQ(std::count(held.begin(), held.end(), "Splash.LateUpdate"), 120);
  EXPECT_EQ(HooksOf(held, "MainMenu"), Strings{}) << "the held scene woke";

  op->allowSceneActivation = true;
  // Lifting the hold does nothing by itself; the swap comes at the end of the next frame, after
  // Splash's LateUpdate.
  EXPECT_FALSE(op->isDone());
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"Splash.LateUpdate", "Splash.OnDisable", "Splash.OnDestroy",
                             "MainMenu.Awake", "MainMenu.OnEnable"}));
  EXPECT_EQ(ActiveName(), "MainMenu");
  // The operation can still be read after the scene that was running when it was asked for has
  // gone.
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

// Background loads finish in the order asked: one held back holds back those asked after it.
TEST_F(SceneManagerTest, SecondBackgroundLoadQueuesBehindAHeldOne) {
  AsyncOperation* first = scenes().LoadSceneAsync("MainMenu");
  first->allowSceneActivation = false;
  AsyncOperation* second = scenes().LoadSceneAsync("Trainselection");
  Frames(30);
  EXPECT_FLOAT_EQ(first->progress(), 0.9f);
  // Thirty frames were enough to bring the first load to 0.9, yet the second has not begun.
  EXPECT_FLOAT_EQ(second->progress(), 0.0f);
  EXPECT_FALSE(second->isDone());
  EXPECT_EQ(ActiveName(), "Splash");
  Take();

  first->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(first->isDone());
  // The frame that activates the first load does not finish the second as well.
  EXPECT_FALSE(second->isDone());
  EXPECT_EQ(ActiveName(), "MainMenu");
  Frames(2);
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(ActiveName(), "Trainselection");
  const Strings all = Take();
  // MainMenu lives for two frames: Start and a LateUpdate in one, a second LateUpdate in the
  // other, after which Trainselection replaces it.
  EXPECT_EQ(HooksOf(all, "MainMenu"), (Strings{"Awake", "OnEnable", "Start", "LateUpdate",
                                               "LateUpdate", "OnDisable", "OnDestroy"}));
}

TEST_F(SceneManagerTest, BrokenSceneInTheBackgroundNeverArrivesAndTheOldOneRuns) {
  // Replaces the good file from SetUp. The text is valid JSON, so the load fails on the class name
  // and not on parsing.
  WriteScene("MainMenu", R"({"objects": [{"name": "Root", "components": [{"class": "Nope"}]}]})");
  AsyncOperation* op = scenes().LoadSceneAsync("MainMenu");
  Frames(10);
  EXPECT_FALSE(op->isDone());
  // Staying under 0.9 keeps a failed load distinct from one that is ready and merely held.
  EXPECT_LT(op->progress(), 0.9f);
  EXPECT_EQ(ActiveName(), "Splash");
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_NE(Log::Lines().back().find("unknown class \"Nope\""), std::string::npos);
}

}  // namespace
}  // namespace ts
