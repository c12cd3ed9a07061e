/*
 * Builds objects from JSON files in the resources folder and checks that each call gives a
 * separate, awake copy in the active scene. SetUp registers the classes the data names, writes one
 * good and one broken resource, then starts the engine and loads a scene that holds only Root.
 * Failed requests must return null, log the reason and leave that scene as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Counts its Awakes so a test can see that an instantiated copy woke, and only once.
class AwakeCounter : public Component {
 public:
  static int awakes;
  // Filled from the path "Overlay/Caption" in the resource, which shows where a copy's references
  // lead.
  Text* label = nullptr;
  void Awake() override { ++awakes; }
  static void Describe(ClassBuilder<AwakeCounter>& c) { c.TS_FIELDS(AwakeCounter, label); }
};
int AwakeCounter::awakes = 0;

class ResourcesTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    Registry::Global().Register<AwakeCounter>("ResourcesTestAwakeCounter");
    // The counter is static and outlives each test, so it has to start again from zero here.
    AwakeCounter::awakes = 0;
    fs::create_directories(data_.path() / "resources");
    fs::create_directories(data_.path() / "scenes");
    Write("scenes/Empty.json", R"({"objects": [{"name": "Root"}]})");
    Write("resources/Overlay.json", R"({
      "name": "Overlay",
      "children": [
        {"name": "Caption", "components": [{"class": "Text", "text": "Please wait"}]},
        {"name": "Logic", "components": [{"class": "ResourcesTestAwakeCounter", "label": "Overlay/Caption"}]}
      ]})");
    Write("resources/Broken.json",
          R"({"name": "Broken", "components": [{"class": "NoSuchClass"}]})");
    StartEngine(data_.str());
    ASSERT_TRUE(engine_->scenes().LoadNow("Empty"));
  }
  void Write(const std::string& name, const std::string& text) { data_.Write(name, text); }

  TempData data_{"resources"};
};

TEST_F(ResourcesTest, EachInstantiationIsAFreshAwakeCopyWithItsOwnReferences) {
  GameObject* first = Resources::Instantiate("Overlay");
  GameObject* second = Resources::Instantiate("Overlay", GameObject::Find("Root"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(AwakeCounter::awakes, 2);
  EXPECT_EQ(second->parent(), GameObject::Find("Root"));
  auto* logic = second->FindChild("Logic")->GetComponent<AwakeCounter>();
  ASSERT_NE(logic->label, nullptr);
  // Two objects named Overlay exist by now and the stored path starts with that name, so a lookup
  // across the scene could find the first copy's caption. The reference must stay inside the
  // second copy.
  EXPECT_EQ(logic->label->gameObject(), second->FindChild("Caption"));
  EXPECT_EQ(logic->label->text, "Please wait");
  EXPECT_EQ(first->scene(), engine_->scenes().activeScene());
}

TEST_F(ResourcesTest, MissingBrokenOrUnsafeNamesGiveNothingAndSayWhy) {
  // A folder that bears a resource's file name must get its own message, not the one for a missing
  // file.
  std::filesystem::create_directories(data_.File("resources/Folder.json"));
  struct Case {
    const char* name;
    const char* logged;
  };
  for (const Case& c : {Case{"Nothing", "resources/Nothing.json: /: cannot open the file"},
                        Case{"Folder", "resources/Folder.json: /: it is a folder, not a file"},
                        Case{"Broken", "/components/0/class: unknown class \"NoSuchClass\""},
                        Case{"../scenes/Empty", "is not a resource name"}}) {
    // Emptied for each case, so the last line cannot be left over from the case before.
    Log::Clear();
    EXPECT_EQ(Resources::Instantiate(c.name), nullptr) << c.name;
    ASSERT_FALSE(Log::Lines().empty()) << c.name;
    EXPECT_NE(Log::Lines().back().find(c.logged), std::string::npos) << Log::Lines().back();
  }
  // Only Root may remain: a resource that fails while being built, such as Broken, must leave no
  // partial object behind.
  EXPECT_EQ(engine_->scenes().activeScene()->objects().size(), 1u);
}

}  // namespace
}  // namespace ts
