// The stored-key definitions: names spelled as the game spells them, composed keys in plain
// decimal, the type and default of every key, and the ranges the content manifest sets.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "state/GeneratedCounts.h"
#include "state/StoredKeys.h"
#include "support/TempData.h"

namespace ts::keys {
namespace {

// The manifest the committed data holds.
nlohmann::json CommittedManifest() {
  std::ifstream in(TRACKSIDE_SOURCE_DIR "/data/content.json");
  // With exceptions turned off, a missing or broken file gives a discarded value rather than a
  // throw. The caller's is_object() check then fails the test cleanly.
  return nlohmann::json::parse(in, nullptr, false);
}

// A manifest of `trains` trains and `levels` levels; the game counts them and reads nothing else.
std::string Manifest(int trains, int levels) {
  // All three lists are present even when a count is 0, so a test can ask for an empty list
  // without losing its key.
  nlohmann::json manifest = {{"trains", nlohmann::json::array()},
                             {"environments", nlohmann::json::array()},
                             {"levels", nlohmann::json::array()}};
  for (int k = 0; k < trains; ++k)
    manifest["trains"].push_back({{"name", "Train " + std::to_string(k)}});
  for (int k = 0; k < levels; ++k) manifest["levels"].push_back({{"leastDrive", 800}});
  return manifest.dump();
}

// Covers index 0, one-digit and two-digit numbers, and both orders of magnitude for the mode and
// level pair, where swapping the two arguments would give another key: (2, 7) must not become mode
// 7, level 2.
TEST(StoredKeysTest, ComposedKeysUsePlainDecimalWithoutSeparators) {
  struct Case {
    std::string built;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {VehicleLock(0), "vehicle0lock"},
      {VehicleLock(3), "vehicle3lock"},
      {VehicleLock(7), "vehicle7lock"},
      {VehicleVideo(0), "vehicle0video"},
      {VehicleVideo(7), "vehicle7video"},
      {UnlockSingleVehicle(0), "UnlockSingleVehicle0"},
      {UnlockSingleVehicle(5), "UnlockSingleVehicle5"},
      {ModeLevelReached(2, 7), "mode2unlocklevelno7"},
      {ModeLevelReached(1, 0), "mode1unlocklevelno0"},
      {ModeLevelReached(1, 10), "mode1unlocklevelno10"},
      {ModeLevelReached(3, 14), "mode3unlocklevelno14"},
      {UnlockLevelNo(1), "unlocklevelno1"},
      {UnlockLevelNo(2), "unlocklevelno2"},
      {UnlockLevelNo(3), "unlocklevelno3"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

// Ties the numbered builder to the named constants, so the mode numbers and the three spelled-out
// keys cannot drift apart unnoticed.
TEST(StoredKeysTest, TheModeProgressKeysAreThePlainKeys) {
  EXPECT_EQ(UnlockLevelNo(kModeCity), unlocklevelno1);
  EXPECT_EQ(UnlockLevelNo(kModeSnow), unlocklevelno2);
  EXPECT_EQ(UnlockLevelNo(kModeVillage), unlocklevelno3);
}

TEST(StoredKeysTest, RangesAreTheContentManifests) {
  EXPECT_EQ(kFirstMode, 1);
  EXPECT_EQ(kLastMode, 3);
  const nlohmann::json manifest = CommittedManifest();
  // Guards the lookups below, which need an object and would not work on the discarded value of a
  // failed parse.
  ASSERT_TRUE(manifest.is_object());
  const int trains = static_cast<int>(manifest["trains"].size());
  const int levels = static_cast<int>(manifest["levels"].size());
  // With no engine, and with one on the committed data, the counts are the manifest's.
  EXPECT_EQ(TrainCount(), trains);
  EXPECT_EQ(LevelCount(), levels);
  // The generated header has to be rebuilt whenever the manifest's lists change length; these two
  // checks fail until that is done.
  EXPECT_EQ(kGeneratedTrainCount, trains) << "run tools/make_gameplay.py";
  EXPECT_EQ(kGeneratedLevelCount, levels) << "run tools/make_gameplay.py";
  Engine engine(TRACKSIDE_SOURCE_DIR "/data");
  EXPECT_EQ(TrainCount(), trains);
  EXPECT_EQ(LevelCount(), levels);
  // Levels count from zero, so the last one is one less than their number.
  EXPECT_EQ(LastLevel(), levels - 1);
}

// A ninth train and a sixteenth level need no code: the families reach their keys.
TEST(StoredKeysTest, RangesFollowTheManifestOfTheEnginesDataFolder) {
  TempData data("content");
  data.Write("content.json", Manifest(9, 16));
  {
    // The inner block ends this engine before the next is made, so each set of checks reads the
    // counts of one engine.
    Engine engine(data.str());
    EXPECT_EQ(TrainCount(), 9);
    EXPECT_EQ(LevelCount(), 16);
    // Trains count from zero: nine of them end at key number 8.
    EXPECT_EQ(Expand(kKeyFamilies[0]).back(), "vehicle8lock");
    // One key for each pair of mode and level, which is 3 * 16 = 48 here.
    EXPECT_EQ(Expand(kKeyFamilies[3]).size(), 3u * 16u);
    EXPECT_EQ(Expand(kOwnKeyFamilies[0]).back(), "mode3stars15");
  }
  // The next engine reads its own folder's manifest; one without has the committed counts.
  data.Write("content.json", Manifest(2, 3));
  {
    // The folder is the same and the file has been rewritten, so getting 2 and 3 shows that the
    // counts of the previous engine were not kept.
    Engine engine(data.str());
    EXPECT_EQ(TrainCount(), 2);
    EXPECT_EQ(LevelCount(), 3);
  }
  // Emptied so the check at the end of the test sees just the lines that this last engine causes.
  Log::Clear();
  Engine engine("/nonexistent");
  EXPECT_EQ(TrainCount(), kGeneratedTrainCount);
  EXPECT_EQ(LevelCount(), kGeneratedLevelCount);
  EXPECT_TRUE(Log::Lines().empty()) << "a folder without a manifest is no fault";
}

TEST(StoredKeysTest, AManifestThatCannotBeCountedKeepsTheCommittedCountsAndSaysWhy) {
  // One entry past the limit for trains, with a valid count of levels beside it, so the case shows
  // that just the trains fall back.
  const std::string many = Manifest(kMostContentEntries + 1, 4);
  struct Case {
    const char* what;
    std::string text;  // empty: content.json is a folder
    int trains, levels;
    // A piece of the expected line, found anywhere in it, so some cases can stop before the
    // message ends.
    const char* logged;
  };
  // The two lists are judged apart. With no trains but two levels, the trains take the built-in
  // count and the levels are still 2; a file that cannot be read as an object costs both.
  const std::vector<Case> cases = {
      {"not JSON", "{\"trains\": [", kGeneratedTrainCount, kGeneratedLevelCount,
       "content.json: /: not a JSON object; using the built-in counts"},
      {"a folder", "", kGeneratedTrainCount, kGeneratedLevelCount,
       "content.json: /: it is a folder, not a file; using the built-in counts"},
      {"no trains", R"({"levels": [{}, {}]})", kGeneratedTrainCount, 2,
       "content.json: /trains: not a list of 1 to 1000 entries; using the built-in "},
      {"no levels at all", R"({"trains": [{}], "levels": []})", 1, kGeneratedLevelCount,
       "content.json: /levels: not a list of 1 to 1000 entries; using the built-in "},
      {"levels that are not a list", R"({"trains": [{}], "levels": 16})", 1, kGeneratedLevelCount,
       "content.json: /levels: not a list"},
      {"too many trains", many, kGeneratedTrainCount, 4, "content.json: /trains: not a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempData data("content");
    if (c.text.empty()) {
      // A folder by the name of the manifest gives a path that exists but cannot be read as a
      // file.
      std::filesystem::create_directories(data.path() / "content.json");
    } else {
      data.Write("content.json", c.text);
    }
    // Lines of the case before would otherwise satisfy the check below.
    Log::Clear();
    Engine engine(data.str());
    EXPECT_EQ(TrainCount(), c.trains);
    EXPECT_EQ(LevelCount(), c.levels);
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_NE(std::string(Log::Lines().back()).find(c.logged), std::string::npos)
        << Log::Lines().back();
    // Said once: the counts are read once for each engine.
    const size_t lines = Log::Lines().size();
    // Asks for both counts a second time; the log must not grow from it.
    EXPECT_EQ(TrainCount() + LevelCount(), c.trains + c.levels);
    EXPECT_EQ(Log::Lines().size(), lines);
  }
}

TEST(StoredKeysTest, NamesAreSpelledAsTheGameSpellsThem) {
  const std::vector<std::string> expected = {
      "score",          "cash",           "levelno",        "vehicle",       "ModeNo",
      "unlocklevelno1", "unlocklevelno2", "unlocklevelno3", "unlocklevelno", "RewardVideo",
      "rewardvideo",    "watchvideo",     "watchvideindia", "ModeOn",        "toMode",
      "like",           "rateuscounter",  "video_unlock",   "sounds",        "music",
      "tiltsens",       "transmission",   "shadows"};
  // Compared as a list, so the order of kPlainKeys is checked along with the spelling. RewardVideo
  // and rewardvideo differ in case alone and are two separate keys.
  std::vector<std::string> names;
  for (const KeyDef& key : kPlainKeys) names.emplace_back(key.name);
  EXPECT_EQ(names, expected);
  EXPECT_STREQ(watchvideindia, "watchvideindia");
  EXPECT_STREQ(RewardVideo, "RewardVideo");
  EXPECT_STREQ(rewardvideo, "rewardvideo");
  EXPECT_STREQ(video_unlock, "video_unlock");
}

TEST(StoredKeysTest, EveryKeyIsDefinedOnce) {
  std::set<std::string> seen;
  // insert gives false in second when the name is already there, so a repeat fails and prints its
  // own name.
  for (const KeyDef& key : kPlainKeys) EXPECT_TRUE(seen.insert(key.name).second) << key.name;
  for (const KeyFamily& family : kKeyFamilies) {
    for (const std::string& name : Expand(family)) {
      EXPECT_TRUE(seen.insert(name).second) << name;
    }
  }
  const size_t trains = TrainCount(), levels = LevelCount();
  // 23 plain keys, three families with a key for each train, and one with a key for each mode and
  // level. With 8 trains and 15 levels that is 23 + 24 + 45 = 92.
  EXPECT_EQ(seen.size(), 23u + 3u * trains + 3u * levels);
}

TEST(StoredKeysTest, SettingsKeysHaveTheirFirstUseDefaults) {
  struct Case {
    const char* name;
    ValueType type;
    // Holds the default of either type; for an Int key it is cast back before it is compared.
    float value;
  };
  const std::vector<Case> cases = {
      {"sounds", ValueType::Int, 0},        {"music", ValueType::Int, 0},
      {"tiltsens", ValueType::Float, 1.0f}, {"transmission", ValueType::Int, 1},
      {"shadows", ValueType::Int, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyDef* key = FindPlain(c.name);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->group, Group::Settings);
    EXPECT_EQ(key->type, c.type);
    if (c.type == ValueType::Float) {
      EXPECT_EQ(key->floatDefault, c.value);
    } else {
      EXPECT_EQ(key->intDefault, static_cast<int>(c.value));
    }
  }
  int settings = 0;
  // The comparison counts as 1 or 0, so the sum is the number of settings keys. Together with the
  // table of five it catches a setting added without a case here.
  for (const KeyDef& key : kPlainKeys) settings += key.group == Group::Settings;
  EXPECT_EQ(settings, 5);
}

TEST(StoredKeysTest, ProgressKeysHaveTheirTypesAndReadDefaults) {
  for (const char* name : {"RewardVideo", "video_unlock"}) {
    const KeyDef* key = FindPlain(name);
    ASSERT_NE(key, nullptr) << name;
    EXPECT_EQ(key->type, ValueType::String) << name;
    EXPECT_EQ(key->stringDefault, "") << name;
  }
  for (const KeyDef& key : kPlainKeys) {
    // The string keys are checked by name above; the progress keys that remain must be Int and
    // start at 0.
    if (key.group != Group::Progress || key.type == ValueType::String) continue;
    EXPECT_EQ(key.type, ValueType::Int) << key.name;
    EXPECT_EQ(key.intDefault, 0) << key.name;
  }
  // Written as records, read by nothing.
  for (const char* name : {"rewardvideo", "watchvideo"}) EXPECT_FALSE(FindPlain(name)->readByGame);
  EXPECT_TRUE(FindPlain("score")->readByGame);
}

TEST(StoredKeysTest, FindPlainKnowsOnlyPlainKeys) {
  EXPECT_EQ(FindPlain("score")->name, score);
  // The lookup minds upper and lower case.
  EXPECT_EQ(FindPlain("Score"), nullptr);
  // A name made by a family is not found here, though it is a key of the game.
  EXPECT_EQ(FindPlain("vehicle0lock"), nullptr);
  EXPECT_EQ(FindPlain(""), nullptr);
}

TEST(StoredKeysTest, FamiliesExpandOverTheirRanges) {
  // The families are picked by position below, so their number is checked before the first index.
  // The order is locks, videos, single unlocks, then mode levels.
  ASSERT_EQ(kKeyFamilies.size(), 4u);
  const auto locks = Expand(kKeyFamilies[0]);
  ASSERT_EQ(locks.size(), static_cast<size_t>(TrainCount()));
  EXPECT_EQ(locks.front(), "vehicle0lock");
  EXPECT_EQ(locks.back(), VehicleLock(TrainCount() - 1));
  // Compares each expanded name with the builder's for the same number, so the two ways of making
  // a key cannot differ for some trains.
  for (int i = 0; i < TrainCount(); ++i) {
    EXPECT_EQ(Expand(kKeyFamilies[0])[i], VehicleLock(i));
    EXPECT_EQ(Expand(kKeyFamilies[1])[i], VehicleVideo(i));
    EXPECT_EQ(Expand(kKeyFamilies[2])[i], UnlockSingleVehicle(i));
  }
  const auto reached = Expand(kKeyFamilies[3]);
  const int levels = LevelCount();
  ASSERT_EQ(reached.size(), 3u * levels);
  EXPECT_EQ(reached.front(), "mode1unlocklevelno0");
  // The modes form the outer loop and the levels the inner. Mode 2 is the second block, so its
  // level 7 sits at levels + 7, which is 22 with 15 levels.
  EXPECT_EQ(reached[1 * levels + 7], "mode2unlocklevelno7");
  EXPECT_EQ(reached.back(), ModeLevelReached(3, LastLevel()));
  for (const KeyFamily& family : kKeyFamilies) {
    EXPECT_EQ(family.key.type, ValueType::Int) << family.key.name;
    EXPECT_EQ(family.key.intDefault, 0) << family.key.name;
  }
  EXPECT_TRUE(kKeyFamilies[0].key.readByGame);   // vehicle{train}lock
  EXPECT_FALSE(kKeyFamilies[3].key.readByGame);  // mode{mode}unlocklevelno{level}
}

// Our own keys sit beside the game's and never take one of its names.
TEST(StoredKeysTest, OwnKeysAreApartFromTheGamesKeys) {
  // The names are expanded in full on both sides, so a clash between a plain key and a family's
  // key is found too.
  std::set<std::string> games;
  for (const KeyDef& key : kPlainKeys) games.insert(key.name);
  for (const KeyFamily& family : kKeyFamilies) {
    for (const std::string& name : Expand(family)) games.insert(name);
  }
  std::set<std::string> own;
  for (const KeyDef& key : kOwnPlainKeys) own.insert(key.name);
  for (const KeyFamily& family : kOwnKeyFamilies) {
    for (const std::string& name : Expand(family)) own.insert(name);
  }
  // Four plain keys and two families over three modes and the levels: 4 + 2 * 3 * 15 = 94 with 15
  // levels. A set drops repeats, so the size also shows that no own name occurs twice.
  EXPECT_EQ(own.size(), 4u + 2u * 3u * LevelCount());
  for (const std::string& name : own) EXPECT_EQ(games.count(name), 0u) << name;
  EXPECT_EQ(ModeStars(2, 7), "mode2stars7");
  EXPECT_EQ(ModeBestTime(3, 14), "mode3besttime14");
  // Own families expand in the same order as the game's, by mode and then by level, so the second
  // block holds mode 2.
  EXPECT_EQ(Expand(kOwnKeyFamilies[0])[1 * LevelCount() + 7], ModeStars(2, 7));
  EXPECT_EQ(Expand(kOwnKeyFamilies[1]).back(), ModeBestTime(3, LastLevel()));
  // The game's own lookup knows only the game's keys.
  EXPECT_EQ(FindPlain(hintdoors), nullptr);
}

}  // namespace
}  // namespace ts::keys
