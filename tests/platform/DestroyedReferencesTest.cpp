// Every reference to an object or a component that goes away reads as missing from then on,
// whoever holds it: a field set by the scene or by code, an element of a list, a wired binding,
// a static. Under the address sanitizer, reading or calling through one that was left behind
// is a use after free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"

namespace ts {
namespace {

class Holder : public Component {
 public:
  GameObject* object = nullptr;
  Recorder* component = nullptr;
  std::vector<GameObject*> objects;
  std::vector<Recorder*> components;
  std::vector<OpBinding> calls;
  static GameObject* heldObject;
  static Recorder* heldComponent;
  static std::vector<GameObject*> heldObjects;

  // Works every reference as game code works an optional one.
  void Touch() {
    SetActive(object, true);
    if (component != nullptr) component->Note();
    for (GameObject* o : objects) SetActive(o, true);
    for (Recorder* r : components) {
      if (r != nullptr) r->Note();
    }
    for (const OpBinding& b : calls) b.Call();
    SetActive(heldObject, true);
    if (heldComponent != nullptr) heldComponent->Note();
    for (GameObject* o : heldObjects) SetActive(o, true);
  }

  static void Describe(ClassBuilder<Holder>& c) {
    c.TS_FIELDS(Holder, object, component, objects, components, calls)
        .TS_STATIC_FIELDS(Holder, heldObject, heldComponent, heldObjects)
        .TS_OPS(Holder, Touch);
  }
};
GameObject* Holder::heldObject = nullptr;
Recorder* Holder::heldComponent = nullptr;
std::vector<GameObject*> Holder::heldObjects;

class DestroyedReferences : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Registry::Global().Register<Holder>("TestHolder");
    // Made after the registration, so the new engine puts the statics back.
    engine_ = std::make_unique<Engine>(data_.str());
    ASSERT_TRUE(Load(R"(
      {"name": "Receiver", "components": [{"class": "TestRecorder"}]},
      {"name": "Doomed", "components": [{"class": "TestRecorder"}],
       "children": [{"name": "Child", "components": [{"class": "TestRecorder"}]}]},
      {"name": "Holder", "components": [{"class": "TestHolder",
        "object": "Doomed/Child", "component": "Doomed",
        "objects": ["Receiver", "Doomed", "Receiver"],
        "components": ["Doomed/Child", "Receiver"],
        "calls": [{"op": "Note", "target": "Doomed"},
                  {"op": "Object", "target": "Receiver", "arg": "Doomed/Child"}]}]}
    )")) << LastLog();
    holder_ = Get<Holder>("Holder");
    ASSERT_NE(holder_, nullptr);
    doomed_ = Find("Doomed");
    Holder::heldObject = Find("Doomed/Child");
    Holder::heldComponent = doomed_->GetComponent<Recorder>();
    Holder::heldObjects = {Find("Receiver"), doomed_};
  }

  // What a play script reads of the holder's field `name`, element `index` for a list.
  std::string Read(const std::string& name, int index = -1) const {
    const Value v = Registry::Global().Find("TestHolder")->FindField(name)->read(*holder_);
    if (index < 0) return v.Describe();
    return (*std::get<std::shared_ptr<ValueList>>(v.data))[index].Describe();
  }
  std::string ReadStatic(const std::string& name) const {
    return Registry::Global().Find("TestHolder")->FindStaticField(name)->read().Describe();
  }

  Holder* holder_ = nullptr;
  GameObject* doomed_ = nullptr;
};

TEST_F(DestroyedReferences, EveryKindOfReferenceToADestroyedObjectReadsAsMissing) {
  GameObject::Destroy(doomed_);
  // Until the end of the frame the object is still there, only on its way out.
  EXPECT_EQ(holder_->object, Find("Doomed/Child"));
  Frames(1);

  EXPECT_EQ(holder_->object, nullptr);
  EXPECT_EQ(holder_->component, nullptr);
  EXPECT_EQ(holder_->objects,
            (std::vector<GameObject*>{Find("Receiver"), nullptr, Find("Receiver")}));
  EXPECT_EQ(holder_->components, (std::vector<Recorder*>{nullptr, recorder()}));
  EXPECT_EQ(Holder::heldObject, nullptr);
  EXPECT_EQ(Holder::heldComponent, nullptr);
  EXPECT_EQ(Holder::heldObjects, (std::vector<GameObject*>{Find("Receiver"), nullptr}));
  EXPECT_EQ(holder_->calls[0].target, nullptr);
  EXPECT_EQ(holder_->calls[1].objectArg, nullptr);

  for (const char* field : {"object", "component"}) EXPECT_EQ(Read(field), "null") << field;
  EXPECT_EQ(Read("objects", 1), "null");
  EXPECT_EQ(Read("components", 0), "null");
  EXPECT_EQ(ReadStatic("heldObject"), "null");
  EXPECT_EQ(ReadStatic("heldComponent"), "null");

  // Called through: what is gone is left out, the rest still answers.
  recorder()->Take();
  holder_->Touch();
  EXPECT_EQ(recorder()->Take(), (std::vector<std::string>{"Note()", "Object(null)"}));
}

TEST_F(DestroyedReferences, AReferenceSetByCodeIsForgottenToo) {
  GameObject* made = engine_->scenes().activeScene()->CreateObject("Made");
  holder_->object = made;
  holder_->component = made->AddComponent<Recorder>();
  GameObject::Destroy(made);
  Frames(1);
  EXPECT_EQ(holder_->object, nullptr);
  EXPECT_EQ(holder_->component, nullptr);
  // What did not go stays named.
  EXPECT_EQ(holder_->objects[0], Find("Receiver"));
}

TEST_F(DestroyedReferences, AHolderThatSurvivesASceneChangeForgetsTheOldScene) {
  GameObject* keeper = engine_->scenes().persistentScene()->CreateObject("Keeper");
  auto* kept = keeper->AddComponent<Holder>();
  kept->object = Find("Receiver");
  kept->components = {recorder(), nullptr};
  Write("scenes/Next.json", R"({"objects": [{"name": "Other"}]})");
  ASSERT_TRUE(engine_->scenes().LoadNow("Next"));
  EXPECT_EQ(kept->object, nullptr);
  EXPECT_EQ(kept->components, (std::vector<Recorder*>{nullptr, nullptr}));
  EXPECT_EQ(Holder::heldObject, nullptr);
  EXPECT_EQ(Holder::heldObjects, (std::vector<GameObject*>{nullptr, nullptr}));
  kept->Touch();
}

}  // namespace
}  // namespace ts
