/*
 * Tests the way from scene JSON to live objects: reading fields, resolving object paths, wiring
 * bindings, and refusing bad data with a message made of file, JSON pointer and reason. Most tests
 * write a scene into a temporary data folder, load it through the engine, then look at the active
 * scene or the last log line; two call SceneReader::Build directly on a parsed document. The scene
 * texts come from small string builders, and the expected pointers depend on where those builders
 * place their objects, so a change to a builder shifts the pointers. The global hookCalls counter
 * shows whether a refused load woke a component.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/JsonPack.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneReader.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Every lifecycle hook any probe got; a refused scene must leave it untouched.
int hookCalls = 0;

// A component with a field of every kind the scene format knows and an operation for every kind
// of argument a binding can carry.
class ReaderProbe : public Component {
 public:
  // The members from here to onTap are listed in Describe, so a scene can set them under the same
  // names. Their defaults differ from the values the tests load, so a field the reader skipped
  // would show.
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string title;
  glm::vec3 offset{0};
  // A scene writes this as an object path. The value for `label` is an object path too, and the
  // reader then takes the Text component it finds on that object.
  GameObject* target = nullptr;
  Text* label = nullptr;
  std::vector<int> counts;
  std::vector<OpBinding> onTap;

  // Left out of Describe's field list, so a scene cannot set these two. They change when Ping and
  // Go run, which shows that a binding reached the right component.
  int pings = 0;
  GameObject* went = nullptr;

  // The hooks do nothing but count, so one comparison with zero covers waking, enabling, starting
  // and teardown together.
  void Awake() override { ++hookCalls; }
  void OnEnable() override { ++hookCalls; }
  void Start() override { ++hookCalls; }
  void OnDisable() override { ++hookCalls; }
  void OnDestroy() override { ++hookCalls; }

  void Ping() { ++pings; }
  // Writes the same member as the scene's "count" key, so a test must check the loaded value
  // before it calls a binding to this operation.
  void SetCount(int value) { count = value; }
  void SetFlag(bool value) { flag = value; }
  void SetSpeed(float value) { speed = value; }
  // A binding gives the object as a path. It is kept in `went` rather than `target`, so that the
  // field and the argument can be checked apart.
  void Go(GameObject* where) { went = where; }

  // Makes the names known to the reader: the first list becomes the component's JSON keys, the
  // second the values a binding's "op" may take. The kind of argument expected follows the
  // parameter, so "SetCount" takes an integer.
  static void Describe(ClassBuilder<ReaderProbe>& c) {
    c.TS_FIELDS(ReaderProbe, flag, count, speed, title, offset, target, label, counts, onTap);
    c.TS_OPS(ReaderProbe, Ping, SetCount, SetFlag, SetSpeed, Go);
  }
};

// A sound scene: a probe whose component carries `fields` (JSON members, may be empty), a panel
// with a label, a probe and a child lamp, then the root objects in `more`.
std::string SceneWith(const std::string& fields, const std::string& more = "") {
  // Probe is root 0 and Panel root 1, so the first object in `more` is /objects/2. `more` is
  // pasted right behind Panel's closing brace and must bring its own leading comma; `fields` must
  // not, since the comma is added here when it is not empty.
  return R"({"objects": [
  {"name": "Probe", "components": [{"class": "ReaderProbe")" +
         (fields.empty() ? "" : ", " + fields) + R"(}]},
  {"name": "Panel", "components": [{"class": "Text", "text": "hi"}, {"class": "ReaderProbe"}],
   "children": [{"name": "Lamp"}]})" +
         more + "\n]}";
}

// Starts an engine on a temporary data folder and knows where a scene's file lies in it. FileOf
// has to build the same path the engine prints, because the tests compare the start of whole
// messages with it.
class SceneReaderTest : public EngineFixture {
 protected:
  void SetUp() override {
    // Scenes name their classes by text, so Text and the probe must be registered before a scene
    // that uses them is loaded.
    RegisterEngineComponents();
    Registry::Global().Register<ReaderProbe>("ReaderProbe");
    fs::create_directories(data_.path() / "scenes");
    StartEngine(data_.str());
  }

  void WriteScene(const std::string& name, const std::string& text) {
    data_.WriteScene(name, text);
  }

  std::string FileOf(const std::string& name) const {
    return (data_.path() / "scenes" / (name + ".json")).string();
  }

  // Gives null both when the path names no object and when that object has no probe. The pointer
  // belongs to the active scene, so fetch it again after the next successful load.
  ReaderProbe* ProbeOn(const std::string& path) const {
    GameObject* object = engine_->scenes().activeScene()->FindPath(path);
    return object ? object->GetComponent<ReaderProbe>() : nullptr;
  }

  TempData data_{"reader"};
};

// Probe stands first in the text yet refers to Panel and Lamp, which come after it, so its paths
// can be resolved only once the later objects exist.
TEST_F(SceneReaderTest, SoundSceneSetsEveryKindOfFieldAndWiresItsBindings) {
  WriteScene("Good", SceneWith(R"("flag": true, "count": -7, "speed": 2.5, "title": "Cab",
    "offset": [1, 2, 3], "target": "Panel/Lamp", "label": "Panel", "counts": [4, 5],
    "onTap": [{"op": "SetCount", "target": "Probe", "arg": 9},
              {"op": "Go", "target": "Probe", "arg": "Panel/Lamp"},
              {"op": "Ping", "target": "Panel"}])"));
  ASSERT_TRUE(engine_->scenes().LoadNow("Good"));
  ReaderProbe* probe = ProbeOn("Probe");
  ReaderProbe* panel = ProbeOn("Panel");
  // Fatal checks, because the lines below read through both pointers.
  ASSERT_NE(probe, nullptr);
  ASSERT_NE(panel, nullptr);
  GameObject* lamp = engine_->scenes().activeScene()->FindPath("Panel/Lamp");
  EXPECT_TRUE(probe->flag);
  // The loaded values are checked before the bindings are called, because SetCount replaces this
  // -7 with 9.
  EXPECT_EQ(probe->count, -7);
  EXPECT_FLOAT_EQ(probe->speed, 2.5f);
  EXPECT_EQ(probe->title, "Cab");
  EXPECT_EQ(probe->offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(probe->target, lamp);
  ASSERT_NE(probe->label, nullptr);
  // The scene gave the path "Panel", and the field holds that object's Text, the one with "hi".
  EXPECT_EQ(probe->label->text, "hi");
  EXPECT_EQ(probe->counts, (std::vector<int>{4, 5}));
  ASSERT_EQ(probe->onTap.size(), 3u);
  // SetCount writes 9 to Probe, Go hands it the lamp, and Ping reaches the probe on Panel, so
  // Probe's own pings stay at 0.
  for (const OpBinding& binding : probe->onTap) binding.Call();
  EXPECT_EQ(probe->count, 9);
  EXPECT_EQ(probe->went, lamp);
  EXPECT_EQ(panel->pings, 1);
  EXPECT_EQ(probe->pings, 0);
}

// Each case is a scene with one fault; `pointer` is where the message must point, exactly.
struct Refusal {
  // Names the case in the trace when it fails; it is not compared with anything.
  std::string what;
  std::string text;
  // A JSON pointer, except that the whole document is written "/". Inside a key "~" becomes "~0"
  // and "/" becomes "~1", so the key "a/b~c" appears as "a~1b~0c".
  std::string pointer;
  std::string says;  // a part of what the message says is wrong
};

// Points to the component that receives SceneWith's `fields`, so a fault in "flag" is expected at
// kProbe + "/flag".
const std::string kProbe = "/objects/0/components/0";

// A chain of `levels` objects, each holding a leaf and then the next level.
std::string Chain(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"(, {"name": "Level", "children": [{"name": "Leaf"})";
  for (int i = 0; i < levels; ++i) text += "]}";
  // Drops the comma the first level starts with, as callers put their own in front. `levels` must
  // be at least 1, since substr(1) throws on an empty string.
  return text.substr(1);
}

std::string Repeat(const std::string& step, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += step;
  return text;
}

// The parse errors give a position worked out by hand. In the first case two spaces and the 13
// characters up to the comma come before the stray brace, hence column 16. A text cut short is
// reported one past its end, so 13 characters give column 14.
std::vector<Refusal> Refusals() {
  // The range cases sit just outside one type at a time: 3000000000 is above 2147483647, the
  // largest 32-bit int; 1e39 fits a double but not a float, which ends near 3.4e38; 1e400 fits
  // neither. Chain(20000) is stopped early: /objects/2 is the first level, 100 steps of
  // /children/1 lead to the 101st, and the children of that object are what the reader declines.
  return {
      {"bad JSON", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "/",
       "invalid JSON at line 2, column 16"},
      {"JSON cut short", "{\"objects\": [", "/", "invalid JSON at line 1, column 14"},
      {"not a scene object", "[]", "/", "expected an object, got an array"},
      {"no object list", "{}", "/", "missing \"objects\""},
      {"unknown scene key", R"({"objects": [], "lights": []})", "/lights", "unknown scene key"},
      {"unknown object key", SceneWith("", R"(, {"name": "Yard", "colour": 1})"),
       "/objects/2/colour", "unknown object key \"colour\""},
      {"unknown class", R"({"objects": [{"name": "A", "components": [{"class": "Nope"}]}]})",
       kProbe + "/class", "unknown class \"Nope\""},
      {"component without class", R"({"objects": [{"name": "A", "components": [{}]}]})", kProbe,
       "missing \"class\""},
      {"unknown field", SceneWith(R"("colour": 1)"), kProbe + "/colour",
       "ReaderProbe has no field \"colour\""},
      {"unknown field with a slash", SceneWith(R"("a/b~c": 1)"), kProbe + "/a~1b~0c",
       "has no field \"a/b~c\""},
      {"enabled not a boolean", SceneWith(R"("enabled": 1)"), kProbe + "/enabled",
       "expected a boolean, got an integer"},
      {"bool field", SceneWith(R"("flag": 1)"), kProbe + "/flag",
       "expected a boolean, got an integer"},
      {"int field given a fraction", SceneWith(R"("count": 2.5)"), kProbe + "/count",
       "expected an integer, got a number"},
      {"int field out of range", SceneWith(R"("count": 3000000000)"), kProbe + "/count",
       "out of range"},
      {"float field", SceneWith(R"("speed": "fast")"), kProbe + "/speed",
       "expected a number, got a string"},
      {"string field", SceneWith(R"("title": 7)"), kProbe + "/title",
       "expected a string, got an integer"},
      {"vec3 too short", SceneWith(R"("offset": [1, 2])"), kProbe + "/offset",
       "expected an array of 3 numbers, got an array of 2"},
      {"vec3 element", SceneWith(R"("offset": [1, "x", 3])"), kProbe + "/offset/1",
       "expected a number, got a string"},
      {"object path field", SceneWith(R"("target": 5)"), kProbe + "/target",
       "expected an object path or null, got an integer"},
      {"component field", SceneWith(R"("label": true)"), kProbe + "/label",
       "expected an object path or null, got a boolean"},
      {"array field", SceneWith(R"("counts": 3)"), kProbe + "/counts",
       "expected an array, got an integer"},
      {"array element", SceneWith(R"("counts": [1, "two"])"), kProbe + "/counts/1",
       "expected an integer, got a string"},
      {"binding not an object", SceneWith(R"("onTap": [5])"), kProbe + "/onTap/0",
       "expected a binding"},
      {"binding without op", SceneWith(R"("onTap": [{"target": "Probe"}])"), kProbe + "/onTap/0",
       "needs \"op\""},
      {"binding op not a string", SceneWith(R"("onTap": [{"op": 3, "target": "Probe"}])"),
       kProbe + "/onTap/0/op", "expected a string, got an integer"},
      {"binding without target", SceneWith(R"("onTap": [{"op": "Ping"}])"), kProbe + "/onTap/0",
       "needs \"target\""},
      {"binding unknown key",
       SceneWith(R"("onTap": [{"op": "Ping", "target": "Probe", "a/b": 1}])"),
       kProbe + "/onTap/0/a~1b", "unknown binding key \"a/b\""},
      {"dangling object reference", SceneWith(R"("target": "Panel/Nope")"), kProbe + "/target",
       "no object at \"Panel/Nope\""},
      {"dangling reference in an array", SceneWith(R"("onTap": [{"op": "Ping", "target": "Probe"},
                                         {"op": "Ping", "target": "Nowhere"}])"),
       kProbe + "/onTap/1/target", "no object at \"Nowhere\""},
      {"object without the component", SceneWith(R"("label": "Panel/Lamp")"), kProbe + "/label",
       "object \"Lamp\" has no Text"},
      {"binding to an unknown operation",
       SceneWith(R"("onTap": [{"op": "Fly", "target": "Panel"}])"), kProbe + "/onTap/0/op",
       "object \"Panel\" has no operation \"Fly\""},
      {"argument for an operation without one",
       SceneWith(R"("onTap": [{"op": "Ping", "target": "Probe", "arg": 1}])"),
       kProbe + "/onTap/0/arg", "\"Ping\" takes no argument, got an integer"},
      {"argument of the wrong kind",
       SceneWith(R"("onTap": [{"op": "SetCount", "target": "Probe", "arg": "x"}])"),
       kProbe + "/onTap/0/arg", "\"SetCount\" takes an integer, got a string"},
      {"integer argument out of range",
       SceneWith(R"("onTap": [{"op": "SetCount", "target": "Probe", "arg": 3000000000}])"),
       kProbe + "/onTap/0/arg", "out of range"},
      {"missing boolean argument", SceneWith(R"("onTap": [{"op": "SetFlag", "target": "Probe"}])"),
       kProbe + "/onTap/0", "missing \"arg\" (\"SetFlag\" takes a boolean)"},
      {"argument that is a list",
       SceneWith(R"("onTap": [{"op": "Ping", "target": "Probe", "arg": )" + Repeat("[", 100000) +
                 Repeat("]", 100000) + "}]"),
       kProbe + "/onTap/0/arg", "got an array"},
      {"dangling object argument",
       SceneWith(R"("onTap": [{"op": "Go", "target": "Probe", "arg": "Nope"}])"),
       kProbe + "/onTap/0/arg", "no object at \"Nope\""},
      {"object without a name", SceneWith("", R"(, {"tag": "Yard"})"), "/objects/2",
       "missing \"name\""},
      {"empty name", SceneWith("", R"(, {"name": ""})"), "/objects/2/name", "empty"},
      {"name with a slash", SceneWith("", R"(, {"name": "Yard/Shed"})"), "/objects/2/name",
       "\"Yard/Shed\""},
      {"two roots of one name", SceneWith("", R"(, {"name": "Panel"})"), "/objects/2/name",
       "\"Panel\""},
      {"two children of one name",
       SceneWith("", R"(, {"name": "Yard", "children": [{"name": "Shed"}, {"name": "Shed"}]})"),
       "/objects/2/children/1/name", "\"Shed\""},
      {"tag not a string", SceneWith("", R"(, {"name": "Yard", "tag": 3})"), "/objects/2/tag",
       "expected a string, got an integer"},
      {"active not a boolean", SceneWith("", R"(, {"name": "Yard", "active": "yes"})"),
       "/objects/2/active", "expected a boolean, got a string"},
      {"transform position",
       SceneWith("", R"(, {"name": "Yard", "transform": {"position": [0, 0]}})"),
       "/objects/2/transform/position", "expected an array of 3 numbers"},
      {"unknown transform key", SceneWith("", R"(, {"name": "Yard", "transform": {"size": 1}})"),
       "/objects/2/transform/size", "unknown transform key"},
      {"vec4 field",
       SceneWith("", R"(, {"name": "Yard", "components": [{"class": "Text", "color": [1, 1]}]})"),
       "/objects/2/components/0/color", "expected an array of 4 numbers, got an array of 2"},
      {"objects nested past any real scene", SceneWith("", ", " + Chain(20000)),
       "/objects/2" + Repeat("/children/1", 100) + "/children", "nest deeper than 100 levels"},
      {"children not an array", SceneWith("", R"(, {"name": "Yard", "children": {}})"),
       "/objects/2/children", "expected an array, got an object"},
      // Numbers no double holds stop the parse itself; the message still says where.
      {"number too big for a double", SceneWith(R"("speed": 1e400)"), kProbe + "/speed",
       "number overflow parsing '1e400'"},
      {"number too big under an escaped key", SceneWith(R"("a/b": -1e400)"), kProbe + "/a~1b",
       "number overflow"},
      {"number too big in an array", SceneWith(R"("counts": [1, 2, 1e400])"), kProbe + "/counts/2",
       "number overflow"},
      {"number too big in a transform",
       SceneWith("", R"(, {"name": "Yard", "transform": {"position": [0, 1e999, 0]}})"),
       "/objects/2/transform/position/1", "number overflow"},
      {"number too big as the whole file", "1e400", "/", "number overflow"},
      // Doubles that no float holds would become infinity.
      {"float field past a float's range", SceneWith(R"("speed": 1e39)"), kProbe + "/speed",
       "number 1e+39 is out of range"},
      {"float field near a double's limit", SceneWith(R"("speed": 1e308)"), kProbe + "/speed",
       "out of range"},
      {"vector element past a float's range", SceneWith(R"("offset": [1, -1e39, 3])"),
       kProbe + "/offset/1", "out of range"},
      {"rotation past a float's range",
       SceneWith("", R"(, {"name": "Yard", "transform": {"rotation": [1e300, 0, 0]}})"),
       "/objects/2/transform/rotation/0", "out of range"},
      {"float argument past a float's range",
       SceneWith(R"("onTap": [{"op": "SetSpeed", "target": "Probe", "arg": 1e308}])"),
       kProbe + "/onTap/0/arg", "out of range"},
  };
}

// Loads a sound scene, then tries the bad ones over it one by one. A refusal must leave the active
// scene, the count of tracked components and the hooks as they were, so a fault has to be found
// before the new components wake.
TEST_F(SceneReaderTest, RefusedSceneSaysWhereAndWhatAndLeavesTheRunningSceneAlone) {
  WriteScene("Good", SceneWith(""));
  ASSERT_TRUE(engine_->scenes().LoadNow("Good"));
  // Lets any hook the sound scene still has due run before the counter is reset; otherwise it
  // would be blamed on a refused scene.
  engine_->Frame(1.0f / 60.0f);
  Scene* running = engine_->scenes().activeScene();
  const int tracked = engine_->trackedComponents();
  hookCalls = 0;
  for (const Refusal& c : Refusals()) {
    SCOPED_TRACE(c.what);
    WriteScene("Bad", c.text);
    // Empties the log, so the last line read below must come from this load.
    Log::Clear();
    EXPECT_FALSE(engine_->scenes().LoadNow("Bad"));
    if (Log::Lines().empty()) {
      ADD_FAILURE() << "nothing logged";
      // back() on an empty list is undefined, so this case is given up while the others still run.
      continue;
    }
    const std::string line(Log::Lines().back());
    // The closing ": " makes the match exact: a message pointing at /offset/1 where /offset is
    // expected would differ at that spot.
    const std::string head = FileOf("Bad") + ": " + c.pointer + ": ";
    EXPECT_EQ(line.substr(0, head.size()), head) << line;
    // The search starts behind the head, so a word that also occurs in the file name or the
    // pointer cannot satisfy it.
    EXPECT_NE(line.find(c.says, head.size()), std::string::npos) << line;
    EXPECT_EQ(hookCalls, 0) << "a hook ran in the refused or the running scene";
    EXPECT_EQ(engine_->scenes().activeScene(), running);
    // Would differ if components of a refused scene stayed known to the engine.
    EXPECT_EQ(engine_->trackedComponents(), tracked);
  }
  // The running scene still runs its frames and its objects are all there.
  engine_->Frame(1.0f / 60.0f);
  // A hook that a refused scene had put off to the next frame would show up here.
  EXPECT_EQ(hookCalls, 0);
  // Probe, Panel and Lamp: the list holds children as well as roots.
  EXPECT_EQ(running->objects().size(), 3u);
  EXPECT_EQ(running->name(), "Good");
}

// A pack holds each text once, so one key's text comes back for every object and component (and
// a string value may share it); what the key means still depends on where it stands each time.
TEST_F(SceneReaderTest, APackedKeyMeansWhatItsOwnClassSaysEachTime) {
  // The first case uses one text in two roles: "name" is a key and First's title, "speed" a key
  // and Second's tag. The other two use a key where it is valid and again where it is not, so a
  // reader that remembered a key's first meaning by its text alone would wrongly accept the
  // second.
  const struct {
    const char* what;
    const char* text;
    const char* error;  // empty: it builds
  } cases[] = {
      {"two probes, a value that is also a key's text",
       R"({"objects": [
         {"name": "First", "components": [{"class": "ReaderProbe", "speed": 2, "title": "name"}]},
         {"name": "Second", "tag": "speed",
          "components": [{"class": "Text", "text": "tag"}, {"class": "ReaderProbe", "speed": 3}]}]})",
       ""},
      {"a key that one class has a field of and another has not",
       R"({"objects": [
         {"name": "First", "components": [{"class": "ReaderProbe", "speed": 2}]},
         {"name": "Second", "components": [{"class": "Text", "text": "hi", "speed": 4}]}]})",
       "packed: /objects/1/components/0/speed: Text has no field \"speed\""},
      {"an object key where a field belongs",
       R"({"objects": [
         {"name": "First", "components": [{"class": "ReaderProbe", "title": "a"}]},
         {"name": "Second", "components": [{"class": "ReaderProbe", "name": "b"}]}]})",
       "packed: /objects/1/components/0/name: ReaderProbe has no field \"name\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const JsonDocument parsed = JsonDocument::Parse(c.text);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    // The round trip through the pack is what yields the shared texts. Build then works on the
    // document without a scene file, so "packed" takes the file's place in the message.
    const JsonDocument packed = JsonDocument::Unpack(PackJson(parsed.root(), {}));
    ASSERT_TRUE(packed.ok()) << packed.error();
    const BuiltObjects built = SceneReader::Build(packed.root(), "packed", nullptr);
    EXPECT_EQ(built.error, c.error);
    // A refusal is fully checked by its message, so the objects are looked at just for a scene
    // that was built.
    if (!built.error.empty()) continue;
    ASSERT_EQ(built.objects.size(), 2u);
    // `built` holds the objects, so these pointers last until the end of this pass through the
    // loop.
    const auto* first = built.objects[0]->GetComponent<ReaderProbe>();
    const auto* second = built.objects[1]->GetComponent<ReaderProbe>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->speed, 2);
    EXPECT_EQ(first->title, "name");
    EXPECT_EQ(second->speed, 3);
    EXPECT_EQ(built.objects[1]->tag(), "speed");
    EXPECT_EQ(built.objects[1]->GetComponent<Text>()->text, "tag");
  }
}

// With Chain(100) the last leaf lies 100 steps below its root. Chain(101) would need the children
// of an object that is already that deep, which is where the refusal above points.
TEST_F(SceneReaderTest, NestingUpToTheLimitLoads) {
  WriteScene("Deep", SceneWith("", ", " + Chain(100)));
  ASSERT_TRUE(engine_->scenes().LoadNow("Deep"));
  // One "Level" and 99 more make the hundred; finding the last leaf shows that nothing was cut off
  // on the way down.
  EXPECT_NE(engine_->scenes().activeScene()->FindPath("Level" + Repeat("/Level", 99) + "/Leaf"),
            nullptr);
}

// `rows` objects "Row0", "Row1", ... each with `cells` children "Cell0", ... that each hold a
// "Lamp": thousands of objects, most of them sharing their name with others.
std::string Grid(int rows, int cells, const std::string& extraCell = "") {
  std::string text;
  for (int r = 0; r < rows; ++r) {
    text += R"(, {"name": "Row)" + std::to_string(r) + R"(", "children": [)";
    for (int c = 0; c < cells; ++c) {
      // The first cell opens the array and so gets no comma.
      text += std::string(c ? ", " : "") + R"({"name": "Cell)" + std::to_string(c) +
              R"(", "children": [{"name": "Lamp"}]})";
    }
    // Stands at the end of the last row, so its index there equals `cells`. Its leading comma
    // needs at least one cell before it.
    if (r == rows - 1 && !extraCell.empty()) text += R"(, {"name": ")" + extraCell + R"("})";
    text += "]}";
  }
  return text;
}

// Paths are resolved through a table of every object by its parent and name; it must tell
// like-named objects apart however many there are, and see two siblings of one name.
TEST_F(SceneReaderTest, PathsFindTheirObjectAmongThousandsOfLikeNamedOnes) {
  // The first lamp, one from the middle, the last object, a cell and a root, so paths of three,
  // two and one steps are looked up.
  const std::vector<std::string> targets = {"Row0/Cell0/Lamp", "Row17/Cell3/Lamp",
                                            "Row39/Cell59/Lamp", "Row39/Cell59", "Row5"};
  for (const std::string& path : targets) {
    SCOPED_TRACE(path);
    WriteScene("Grid", SceneWith(R"("target": ")" + path + "\"", Grid(40, 60)));
    ASSERT_TRUE(engine_->scenes().LoadNow("Grid"));
    GameObject* target = ProbeOn("Probe")->target;
    ASSERT_NE(target, nullptr);
    // Thousands of objects are called "Lamp", so the name proves nothing; the full path tells
    // which one was found.
    EXPECT_EQ(target->path(), path);
  }
  // Cells run from 0 to 59, so Cell60 is one past the end. A lookup that went by "Lamp" or by the
  // row alone would find something here.
  WriteScene("Grid", SceneWith(R"("target": "Row39/Cell60/Lamp")", Grid(40, 60)));
  Log::Clear();
  EXPECT_FALSE(engine_->scenes().LoadNow("Grid"));
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_NE(Log::Lines().back().find("no object at \"Row39/Cell60/Lamp\""), std::string::npos);

  // The last row's cells, then one more named like the first: root 2 + 39 is the last row.
  WriteScene("Twice", SceneWith("", Grid(40, 60, "Cell0")));
  Log::Clear();
  EXPECT_FALSE(engine_->scenes().LoadNow("Twice"));
  ASSERT_FALSE(Log::Lines().empty());
  // Child 60 comes after cells 0 to 59, so the message points at the second "Cell0" and not at the
  // first.
  EXPECT_EQ(Log::Lines().back(), FileOf("Twice") +
                                     ": /objects/41/children/60/name: \"Row39\" already has a "
                                     "child named \"Cell0\"");
}

// A single object (a resource) is not counted before it is built: its table grows on the way.
TEST_F(SceneReaderTest, ASingleObjectOfThousandsResolvesItsPaths) {
  const std::string grid = Grid(30, 40);
  // The document is the object itself, without an "objects" list, and paths inside it start with
  // its own name. substr(2) cuts the comma and space the grid begins with.
  const std::string one = R"({"name": "Yard", "components": [{"class": "ReaderProbe", "target": )"
                          R"("Yard/Row29/Cell39/Lamp"}], "children": [)" +
                          grid.substr(2) + "]}";
  const JsonDocument document = JsonDocument::Parse(one);
  ASSERT_TRUE(document.ok()) << document.error();
  // The last argument asks for a single object instead of a scene.
  const BuiltObjects built = SceneReader::Build(document.root(), "yard", nullptr, true);
  ASSERT_EQ(built.error, "");
  // Yard itself, then 30 rows of one row object and 40 cells with a lamp each: 1 + 30 * 81 = 2431.
  ASSERT_EQ(built.objects.size(), 1u + 30 * (1 + 40 * 2));
  const GameObject* target = built.objects[0]->GetComponent<ReaderProbe>()->target;
  ASSERT_NE(target, nullptr);
  // The last object built is the last one in the text, Row29/Cell39/Lamp. The probe sits on the
  // first object, so its path spans the whole build.
  EXPECT_EQ(target, built.objects.back().get());
}

// There is nothing inside a missing file to point at, so the message names the whole document,
// "/", and otherwise has the same shape as one for bad JSON.
TEST_F(SceneReaderTest, MissingFileIsRefusedLikeBadData) {
  WriteScene("Good", SceneWith(""));
  ASSERT_TRUE(engine_->scenes().LoadNow("Good"));
  Scene* running = engine_->scenes().activeScene();
  Log::Clear();
  EXPECT_FALSE(engine_->scenes().LoadNow("Absent"));
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_EQ(Log::Lines().back(), FileOf("Absent") + ": /: cannot open the file");
  EXPECT_EQ(engine_->scenes().activeScene(), running);
}

// A folder read as a file once claimed a size near 2^63 bytes and aborted the program.
TEST_F(SceneReaderTest, AFolderOrADeviceWhereASceneBelongsIsRefusedLikeBadData) {
  WriteScene("Good", SceneWith(""));
  ASSERT_TRUE(engine_->scenes().LoadNow("Good"));
  Scene* running = engine_->scenes().activeScene();
  // Makes a directory whose own name ends in .json, so the scene's path leads to a folder.
  std::filesystem::create_directories(FileOf("Folder"));
  // /dev/zero yields zero bytes without end, so the kind of file has to be looked at before
  // reading: a read up to the end would not return.
  std::filesystem::create_symlink("/dev/zero", FileOf("Zeros"));
  for (const auto& [scene, why] : {std::pair{"Folder", "it is a folder, not a file"},
                                   std::pair{"Zeros", "it is a device, not a file"}}) {
    Log::Clear();
    EXPECT_FALSE(engine_->scenes().LoadNow(scene));
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back(), FileOf(scene) + ": /: " + why);
    EXPECT_EQ(engine_->scenes().activeScene(), running);
  }
}

}  // namespace
}  // namespace ts
