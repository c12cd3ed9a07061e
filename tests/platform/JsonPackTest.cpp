#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/JsonPack.h"
#include "platform/core/Log.h"
#include "platform/core/SceneReader.h"
#include "support/TempData.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Whether two values are the same: kind, number bits, text, and members in the same order.
::testing::AssertionResult SameValue(const JsonValue& a, const JsonValue& b,
                                     const std::string& at = "") {
  if (a.type() != b.type()) return ::testing::AssertionFailure() << at << ": kinds differ";
  switch (a.type()) {
    case JsonType::Number: {
      const double x = a.get<double>(), y = b.get<double>();
      if (std::memcmp(&x, &y, sizeof x) != 0)
        return ::testing::AssertionFailure() << at << ": " << x << " against " << y;
      break;
    }
    case JsonType::Object: {
      if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
      const JsonMember* other = b.items().begin();
      for (const JsonMember& member : a.items()) {
        if (member.key != other->key)
          return ::testing::AssertionFailure()
                 << at << ": key " << member.key << " against " << other->key;
        if (auto same = SameValue(member.value, other->value, at + "/" + std::string(member.key));
            !same)
          return same;
        ++other;
      }
      break;
    }
    case JsonType::Array:
      if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
      for (size_t i = 0; i < a.size(); ++i) {
        if (auto same = SameValue(a[i], b[i], at + "/" + std::to_string(i)); !same) return same;
      }
      break;
    default:
      if (a.dump() != b.dump())
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
  }
  return ::testing::AssertionSuccess();
}

const char* kEveryKind = R"({"null": null, "yes": true, "no": false, "small": 7, "edge": 239,
  "big": 1234567, "negative": -42, "lowest": -9223372036854775808, "huge": 18446744073709551615,
  "float": 0.5, "double": 0.1, "tiny": 5e-324, "text": "caf\u00e9 \"quoted\"", "same": "text",
  "empty": "", "list": [1, [2, [3, []]], {}], "nested": {"a": {"b": {"c": ["text", 0.95]}}}})";

// Numbers that are not whole, which the column layout writes as decimals where one is exact and
// as their bits where none is: below zero, past ten to the 22nd, more digits than a decimal's
// mantissa holds, the sign of zero, and past the places that have columns of their own.
const char* kAwkwardNumbers = R"({"signs": [-0.0, 0.0, -1.5, 1.5], "big": [1e22, 1e23, 1.5e300],
  "digits": [0.20514594123456789, 137.17895, 0.30000000000000004, 2.2250738585072014e-308],
  "long": [0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, [0.8, [0.9]]], "text": 0.1, "0.1": [0.125]})";

class JsonPackTest : public ::testing::TestWithParam<JsonPackLayout> {
 protected:
  std::string Pack(const JsonValue& root, const JsonPackStamp& stamp = {}) const {
    return PackJson(root, stamp, GetParam());
  }
};

INSTANTIATE_TEST_SUITE_P(Layouts, JsonPackTest,
                         ::testing::Values(JsonPackLayout::Inline, JsonPackLayout::Columns),
                         [](const auto& info) {
                           return info.param == JsonPackLayout::Inline ? "Inline" : "Columns";
                         });

TEST_P(JsonPackTest, EveryKindOfValueComesBackTheSame) {
  for (const char* text : {kEveryKind, kAwkwardNumbers}) {
    const JsonDocument parsed = JsonDocument::Parse(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const JsonDocument unpacked = JsonDocument::Unpack(Pack(parsed.root()));
    ASSERT_TRUE(unpacked.ok()) << unpacked.error();
    EXPECT_TRUE(SameValue(parsed.root(), unpacked.root())) << text;
  }
  const JsonDocument unpacked = JsonDocument::Unpack(Pack(JsonDocument::Parse(kEveryKind).root()));
  EXPECT_EQ(unpacked.root()["huge"].type(), JsonType::Unsigned);
  EXPECT_EQ(unpacked.root()["lowest"].get<long long>(), std::numeric_limits<long long>::min());
}

TEST_P(JsonPackTest, EveryDataFileOfTheGameComesBackTheSame) {
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(TRACKSIDE_SOURCE_DIR "/data")) {
    if (entry.path().extension() != ".json") continue;
    std::string text;
    ASSERT_EQ(ReadDataFile(entry.path().string(), text), "");
    const JsonDocument parsed = JsonDocument::Parse(text);
    ASSERT_TRUE(parsed.ok()) << entry.path() << ": " << parsed.error();
    const std::string packed = Pack(parsed.root());
    // The scenes, which the build packs, take under half their text's room.
    if (entry.path().parent_path().filename() == "scenes" && text.size() > 4096) {
      EXPECT_LT(packed.size(), text.size() / 2) << entry.path();
    }
    const JsonDocument unpacked = JsonDocument::Unpack(packed);
    ASSERT_TRUE(unpacked.ok()) << entry.path() << ": " << unpacked.error();
    EXPECT_TRUE(SameValue(parsed.root(), unpacked.root())) << entry.path();
    ++files;
  }
  EXPECT_GE(files, 7);
}

TEST_P(JsonPackTest, TheStampComesBackAndAnotherVersionIsNoPack) {
  const JsonDocument parsed = JsonDocument::Parse("[1]");
  std::string packed = Pack(parsed.root(), {123, -456789});
  JsonPackStamp stamp;
  ASSERT_TRUE(ReadJsonPackStamp(packed, stamp));
  EXPECT_EQ(stamp, (JsonPackStamp{123, -456789}));
  packed[4] = 99;  // the version
  EXPECT_FALSE(ReadJsonPackStamp(packed, stamp));
  EXPECT_FALSE(ReadJsonPackStamp("[1]", stamp));
}

// What the writer packs, the reader reads back: the deepest nesting both take, and one more.
TEST_P(JsonPackTest, TooDeepANestingIsNotPacked) {
  const auto nested = [](int depth) {
    return JsonDocument::Parse(std::string(depth, '[') + std::string(depth, ']'));
  };
  const JsonDocument deepest = nested(512), deeper = nested(513);
  ASSERT_TRUE(deepest.ok() && deeper.ok());
  EXPECT_TRUE(JsonDocument::Unpack(Pack(deepest.root())).ok());
  EXPECT_EQ(Pack(deeper.root()), "");
}

// Damaged packs are refused with an error, never read past their end (the sanitizer build
// checks that): every cut of a pack, and bytes changed to what a reader must not trust.
TEST_P(JsonPackTest, ADamagedPackIsRefused) {
  const JsonDocument parsed = JsonDocument::Parse(kAwkwardNumbers);
  const std::string packed = Pack(parsed.root());
  for (size_t size = 0; size < packed.size(); ++size) {
    const JsonDocument cut = JsonDocument::Unpack(packed.substr(0, size));
    EXPECT_FALSE(cut.ok()) << "cut at " << size;
    EXPECT_TRUE(cut.root().is_null());
  }
  EXPECT_FALSE(JsonDocument::Unpack(packed + "x").ok());
  // Every byte after the header (the strings, the columns and the values) in turn set to each
  // value: refused or read, never a crash.
  for (size_t at = 32; at < packed.size(); ++at) {
    for (int byte : {0x00, 0x08, 0x09, 0x0a, 0x0f, 0x7f, 0x80, 0xff}) {
      std::string changed = packed;
      changed[at] = static_cast<char>(byte);
      const JsonDocument read = JsonDocument::Unpack(changed);
      EXPECT_TRUE(read.ok() || read.root().is_null());
    }
  }
  std::string huge = packed;
  const uint32_t manyStrings = 0xFFFFFFFF;
  std::memcpy(huge.data() + 24, &manyStrings, sizeof manyStrings);
  EXPECT_NE(JsonDocument::Unpack(huge).error().find("damaged pack"), std::string::npos);
}

// The reader takes a scene's pack only while it was made from the JSON as it stands. The pack
// here is made from other data than the JSON beside it, so what the reader built tells which
// of the two it read.
class PackedSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    fs::create_directories(data_.path() / "scenes");
    json_ = data_.File("scenes/tiny.json");
    WriteFile(json_, R"({"objects": [{"name": "FromJson"}]})");
    previousFolder_ = SceneReader::packFolder();
    SceneReader::SetPackFolder(data_.File("packs"));
    fs::create_directories(data_.path() / "packs" / "scenes");
  }
  void TearDown() override { SceneReader::SetPackFolder(previousFolder_); }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  // A pack of other data, stamped as if made from the JSON as it is now (or with `stamp`).
  void WritePack(const JsonPackStamp* stamp = nullptr) {
    JsonPackStamp now;
    ASSERT_TRUE(StampOfFile(json_, now));
    const JsonDocument other = JsonDocument::Parse(R"({"objects": [{"name": "FromPack"}]})");
    WriteFile(SceneReader::PackPathOf(json_), PackJson(other.root(), stamp ? *stamp : now));
  }

  std::string FirstName() {
    const BuiltObjects built = SceneReader::ReadFile(json_, nullptr);
    EXPECT_EQ(built.error, "");
    return built.objects.empty() ? "" : built.objects.front()->name();
  }

  TempData data_{"pack"};
  std::string json_;
  std::string previousFolder_;
};

TEST_F(PackedSceneTest, APackMadeFromTheJsonAsItIsIsRead) {
  EXPECT_EQ(SceneReader::PackPathOf(json_), data_.File("packs/scenes/tiny.pack"));
  WritePack();
  EXPECT_EQ(FirstName(), "FromPack");
}

TEST_F(PackedSceneTest, APackOfAnotherSizeOrTimeOfTheJsonIsPassedOver) {
  JsonPackStamp now;
  ASSERT_TRUE(StampOfFile(json_, now));
  for (const JsonPackStamp stamp : {JsonPackStamp{now.sourceSize + 1, now.sourceTime},
                                    JsonPackStamp{now.sourceSize, now.sourceTime - 1}}) {
    WritePack(&stamp);
    EXPECT_EQ(FirstName(), "FromJson");
  }
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PackedSceneTest, WithNoPackOrNoPackFolderTheJsonIsRead) {
  EXPECT_EQ(FirstName(), "FromJson");
  WritePack();
  SceneReader::SetPackFolder("");
  EXPECT_EQ(SceneReader::PackPathOf(json_), "");
  EXPECT_EQ(FirstName(), "FromJson");
}

// Packs are found by the file's name: a data folder without the scene gets no scene, not the
// build's.
TEST_F(PackedSceneTest, APackWhoseJsonIsNotThereIsNotRead) {
  WritePack();
  fs::remove(json_);
  const BuiltObjects built = SceneReader::ReadFile(json_, nullptr);
  EXPECT_TRUE(built.objects.empty());
  EXPECT_NE(built.error.find("tiny.json: /: "), std::string::npos) << built.error;
}

// A folder that ships a scene as its pack alone (the browser's data) has the pack read in place of
// the JSON; where both are there, the JSON is what the folder says.
TEST_F(PackedSceneTest, APackInPlaceOfItsJsonIsRead) {
  SceneReader::SetPackFolder("");
  const std::string beside = data_.File("scenes/tiny.pack");
  const JsonDocument other = JsonDocument::Parse(R"({"objects": [{"name": "FromPack"}]})");
  WriteFile(beside, PackJson(other.root(), {}, JsonPackLayout::Columns));
  EXPECT_EQ(FirstName(), "FromJson");
  fs::remove(json_);
  EXPECT_EQ(FirstName(), "FromPack");
  fs::remove(beside);
  const BuiltObjects none = SceneReader::ReadFile(json_, nullptr);
  EXPECT_TRUE(none.objects.empty());
  EXPECT_NE(none.error.find("tiny.json: /: "), std::string::npos) << none.error;
}

TEST_F(PackedSceneTest, ADamagedPackInPlaceOfItsJsonIsRefusedByName) {
  fs::remove(json_);
  WriteFile(data_.File("scenes/tiny.pack"), "TSJC but no more");
  const BuiltObjects built = SceneReader::ReadFile(json_, nullptr);
  EXPECT_TRUE(built.objects.empty());
  EXPECT_NE(built.error.find("tiny.pack: /: damaged pack"), std::string::npos) << built.error;
}

TEST_F(PackedSceneTest, ADamagedPackIsSaidAndTheJsonRead) {
  WritePack();
  const std::string pack = SceneReader::PackPathOf(json_);
  std::string bytes;
  ASSERT_EQ(ReadDataFile(pack, bytes), "");
  bytes.resize(bytes.size() - 3);
  WriteFile(pack, bytes);
  EXPECT_EQ(FirstName(), "FromJson");
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(std::string(Log::Lines()[0]).find("tiny.pack: /: damaged pack"), std::string::npos);
}

}  // namespace
}  // namespace ts
