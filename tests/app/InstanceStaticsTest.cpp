// Every registered static that names a component instance either is empty or names a component
// still alive in a loaded scene, across loads, reloads, restarts and scene changes of each of the
// game's screens: a stale one would be read freed by the built-in driver or a script's `expect`.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/Components.h"
#include "platform/ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/store/Prefs.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

void CollectLive(const GameObject* object, std::set<const Component*>& live) {
  for (const auto& c : object->components()) {
    if (!c->destroyed()) live.insert(c.get());
  }
  for (int i = 0; i < object->childCount(); ++i) CollectLive(object->child(i), live);
}

std::set<const Component*> LiveComponents(Engine& engine) {
  std::set<const Component*> live;
  for (Scene* scene : engine.scenes().loadedScenes()) {
    for (GameObject* root : scene->roots()) CollectLive(root, live);
  }
  return live;
}

// "GameController.inst" for every registered static naming a component that is not alive.
std::vector<std::string> DanglingStatics(Engine& engine) {
  const std::set<const Component*> live = LiveComponents(engine);
  std::vector<std::string> dangling;
  for (const auto& info : Registry::Global().classes()) {
    for (const StaticFieldInfo& field : info->staticFields) {
      const Value value = field.read();
      const auto* named = std::get_if<Component*>(&value.data);
      if (named != nullptr && *named != nullptr && !live.contains(*named)) {
        dangling.push_back(info->name + "." + field.name);
      }
    }
  }
  return dangling;
}

// How many registered statics name a live component now; the test must see some set, or it
// would prove nothing.
int NamedStatics() {
  int named = 0;
  for (const auto& info : Registry::Global().classes()) {
    for (const StaticFieldInfo& field : info->staticFields) {
      const Value value = field.read();
      const auto* component = std::get_if<Component*>(&value.data);
      named += component != nullptr && *component != nullptr;
    }
  }
  return named;
}

class InstanceStatics : public EngineFixture, public testing::WithParamInterface<const char*> {
 protected:
  InstanceStatics() : EngineFixture(1.0f / 30.0f) {}

  void SetUp() override {
    RegisterAllComponents();
    Prefs::Use(nullptr);
    StartEngine(TRACKSIDE_SOURCE_DIR "/data");
    AdService::Reset();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    AdService::Reset();
    Prefs::Use(nullptr);
  }
  void LoadNow(const std::string& name) {
    ASSERT_TRUE(engine_->scenes().LoadNow(name))
        << (Log::Lines().empty() ? "" : Log::Lines().back());
    Frames(20);
  }
  void ExpectNoneDangling(const std::string& when) {
    const std::vector<std::string> dangling = DanglingStatics(*engine_);
    EXPECT_TRUE(dangling.empty()) << when << ": " << testing::PrintToString(dangling);
  }
};

TEST_P(InstanceStatics, NoneOutlivesItsComponentAcrossLoadsAndChanges) {
  const std::string scene = GetParam();
  LoadNow(scene);
  EXPECT_GT(NamedStatics(), 0) << "no static names an instance in " << scene;
  ExpectNoneDangling("after loading " + scene);

  LoadNow(scene);
  ExpectNoneDangling("after reloading " + scene);

  // A game load, as a restart button does: the scene is replaced at the end of the frame.
  engine_->scenes().LoadScene(scene);
  Frames(20);
  ExpectNoneDangling("after restarting " + scene);

  for (const char* other : {"Splash", "MainMenu", "Trainselection", "Levelselection", "gameplay"}) {
    LoadNow(other);
    ExpectNoneDangling("after changing from " + scene + " to " + other);
    LoadNow(scene);
    ExpectNoneDangling("after changing back from " + std::string(other) + " to " + scene);
  }
}

INSTANTIATE_TEST_SUITE_P(EachScreen, InstanceStatics,
                         testing::Values("Splash", "MainMenu", "Trainselection", "Levelselection",
                                         "gameplay"));

}  // namespace
}  // namespace ts
