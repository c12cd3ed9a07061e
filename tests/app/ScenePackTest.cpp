// The game's scenes read from the packs the build made of them build the same objects as their
// JSON does: names, tags, activity, places, components and every field's value.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Components.h"
#include "platform/core/Component.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/JsonPack.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneReader.h"
#include "support/TempData.h"

namespace ts {
namespace {

// Everything the build gave the object and its components, written out; floats by their bits.
std::string Account(const GameObject& object) {
  // The result is only ever compared with another Account in the same run, so it need not be
  // readable, but it must hold the same things in the same order for equal objects.
  std::string out =
      object.path() + " [" + object.tag() + "] " + (object.activeSelf() ? "on" : "off");
  const Transform& t = *object.transform();
  const glm::vec3 position = t.localPosition(), scale = t.localScale();
  const glm::quat rotation = t.localRotation();
  // Ten floats are three of position, three of scale and four of rotation, 40 bytes in all, hence
  // the offsets 0, 12 and 24 below. Copying the bits makes the comparison exact: even 0.0 and -0.0
  // differ.
  char bits[sizeof(float) * 10];
  std::memcpy(bits, &position, sizeof position);
  std::memcpy(bits + 12, &scale, sizeof scale);
  std::memcpy(bits + 24, &rotation, sizeof rotation);
  // The length is given because the raw bytes can hold zeros; appending the array as a C string
  // would stop at the first one.
  out.append(bits, sizeof bits);
  for (const auto& component : object.components()) {
    const ClassInfo* info = component->classInfo();
    out += "\n  " + (info ? info->name : std::string("?")) + (component->enabled() ? "" : " off");
    // With no class info there is no field list to read, so such a component counts only by its
    // place, its "?" and its enabled state.
    if (info == nullptr) continue;
    for (const FieldInfo& field : info->fields) {
      out += "\n    " + field.name + " = " + field.read(*component).Describe();
    }
  }
  return out;
}

// A failed ASSERT here returns from this helper alone, so the calling loop still goes on to the
// next scene.
void ExpectSameObjects(const BuiltObjects& fromPack, const BuiltObjects& fromJson,
                       const std::string& name) {
  ASSERT_EQ(fromPack.error, "");
  ASSERT_EQ(fromJson.error, "");
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(fromPack.objects.size(), fromJson.objects.size()) << name;
  for (size_t i = 0; i < fromJson.objects.size(); ++i) {
    ASSERT_EQ(Account(*fromPack.objects[i]), Account(*fromJson.objects[i])) << name;
  }
}

TEST(ScenePackTest, EachSceneReadFromItsPackBuildsWhatItsJsonBuilds) {
  Log::SetEcho(false);
  RegisterAllComponents();
  Engine engine(TRACKSIDE_SOURCE_DIR "/data");
  const std::string folder = SceneReader::packFolder();
  ASSERT_FALSE(folder.empty());
  // The pack folder is a setting of the reader as a whole, not of one read, so each turn must
  // leave it as it found it for the next scene.
  for (const std::string& name : SceneManager::BuildList()) {
    const std::string json = TRACKSIDE_SOURCE_DIR "/data/scenes/" + name + ".json";
    JsonPackStamp packed, now;
    std::string bytes;
    ASSERT_EQ(ReadDataFile(SceneReader::PackPathOf(json), bytes), "") << name;
    // The calls fill the two stamps from left to right before they are compared. A pack made from
    // an older JSON would otherwise show up as a puzzling difference in some field.
    ASSERT_TRUE(ReadJsonPackStamp(bytes, packed) && StampOfFile(json, now) && packed == now)
        << name << ": its pack is out of date; build the scene_packs target";
    const BuiltObjects fromPack = SceneReader::ReadFile(json, nullptr);
    SceneReader::SetPackFolder("");
    const BuiltObjects fromJson = SceneReader::ReadFile(json, nullptr);
    SceneReader::SetPackFolder(folder);
    ExpectSameObjects(fromPack, fromJson, name);
  }
}

// The browser's data holds each scene as its pack in columns in place of its JSON.
TEST(ScenePackTest, EachSceneReadFromItsPackInColumnsBuildsWhatItsJsonBuilds) {
  Log::SetEcho(false);
  RegisterAllComponents();
  Engine engine(TRACKSIDE_SOURCE_DIR "/data");
  const std::string folder = SceneReader::packFolder();
  SceneReader::SetPackFolder("");
  TempData shipped("columns");
  std::filesystem::create_directories(shipped.path() / "scenes");
  for (const std::string& name : SceneManager::BuildList()) {
    const std::string json = TRACKSIDE_SOURCE_DIR "/data/scenes/" + name + ".json";
    std::string text;
    ASSERT_EQ(ReadDataFile(json, text), "") << name;
    const JsonDocument parsed = JsonDocument::Parse(std::move(text));
    ASSERT_TRUE(parsed.ok()) << name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the read below opens it. Binary mode keeps the pack's bytes as they are.
    std::ofstream(shipped.File("scenes/" + name + ".pack"), std::ios::binary)
        << PackJson(parsed.root(), {}, JsonPackLayout::Columns);
    // The path names a .json that was never written to this folder; only the .pack of the same
    // name stands there, so the reader has to find it from the JSON's path.
    const BuiltObjects fromPack =
        SceneReader::ReadFile(shipped.File("scenes/" + name + ".json"), nullptr);
    const BuiltObjects fromJson = SceneReader::ReadFile(json, nullptr);
    ExpectSameObjects(fromPack, fromJson, name);
  }
  SceneReader::SetPackFolder(folder);
}

}  // namespace
}  // namespace ts
