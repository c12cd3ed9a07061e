// The stored-key definitions: names spelled as the game spells them, composed keys in plain
// decimal, and the type and default of every key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "state/StoredKeys.h"

namespace ts::keys {
namespace {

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

TEST(StoredKeysTest, TheModeProgressKeysAreThePlainKeys) {
  EXPECT_EQ(UnlockLevelNo(kModeCity), unlocklevelno1);
  EXPECT_EQ(UnlockLevelNo(kModeSnow), unlocklevelno2);
  EXPECT_EQ(UnlockLevelNo(kModeVillage), unlocklevelno3);
}

TEST(StoredKeysTest, RangesMatchTheGame) {
  EXPECT_EQ(kTrainCount, 8);
  EXPECT_EQ(kFirstMode, 1);
  EXPECT_EQ(kLastMode, 3);
  EXPECT_EQ(kLevelCount, 15);
  EXPECT_EQ(kLastLevel, 14);
}

TEST(StoredKeysTest, NamesAreSpelledAsTheGameSpellsThem) {
  const std::vector<std::string> expected = {
      "score",          "cash",           "levelno",        "vehicle",       "ModeNo",
      "unlocklevelno1", "unlocklevelno2", "unlocklevelno3", "unlocklevelno", "RewardVideo",
      "rewardvideo",    "watchvideo",     "watchvideindia", "ModeOn",        "toMode",
      "like",           "rateuscounter",  "video_unlock",   "sounds",        "music",
      "tiltsens",       "transmission",   "shadows"};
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
  for (const KeyDef& key : kPlainKeys) EXPECT_TRUE(seen.insert(key.name).second) << key.name;
  for (const KeyFamily& family : kKeyFamilies) {
    for (const std::string& name : Expand(family)) {
      EXPECT_TRUE(seen.insert(name).second) << name;
    }
  }
  EXPECT_EQ(seen.size(), 23u + 3u * 8u + 3u * 15u);
}

TEST(StoredKeysTest, SettingsKeysHaveTheirFirstUseDefaults) {
  struct Case {
    const char* name;
    ValueType type;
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
  EXPECT_EQ(FindPlain("Score"), nullptr);
  EXPECT_EQ(FindPlain("vehicle0lock"), nullptr);
  EXPECT_EQ(FindPlain(""), nullptr);
}

TEST(StoredKeysTest, FamiliesExpandOverTheirRanges) {
  ASSERT_EQ(kKeyFamilies.size(), 4u);
  const auto locks = Expand(kKeyFamilies[0]);
  ASSERT_EQ(locks.size(), 8u);
  EXPECT_EQ(locks.front(), "vehicle0lock");
  EXPECT_EQ(locks.back(), "vehicle7lock");
  for (int i = 0; i < kTrainCount; ++i) {
    EXPECT_EQ(Expand(kKeyFamilies[0])[i], VehicleLock(i));
    EXPECT_EQ(Expand(kKeyFamilies[1])[i], VehicleVideo(i));
    EXPECT_EQ(Expand(kKeyFamilies[2])[i], UnlockSingleVehicle(i));
  }
  const auto reached = Expand(kKeyFamilies[3]);
  ASSERT_EQ(reached.size(), 45u);
  EXPECT_EQ(reached.front(), "mode1unlocklevelno0");
  EXPECT_EQ(reached[1 * 15 + 7], "mode2unlocklevelno7");
  EXPECT_EQ(reached.back(), "mode3unlocklevelno14");
  for (const KeyFamily& family : kKeyFamilies) {
    EXPECT_EQ(family.key.type, ValueType::Int) << family.key.name;
    EXPECT_EQ(family.key.intDefault, 0) << family.key.name;
  }
  EXPECT_TRUE(kKeyFamilies[0].key.readByGame);   // vehicle{train}lock
  EXPECT_FALSE(kKeyFamilies[3].key.readByGame);  // mode{mode}unlocklevelno{level}
}

// Our own keys sit beside the game's and never take one of its names.
TEST(StoredKeysTest, OwnKeysAreApartFromTheGamesKeys) {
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
  EXPECT_EQ(own.size(), 4u + 2u * 3u * 15u);
  for (const std::string& name : own) EXPECT_EQ(games.count(name), 0u) << name;
  EXPECT_EQ(ModeStars(2, 7), "mode2stars7");
  EXPECT_EQ(ModeBestTime(3, 14), "mode3besttime14");
  EXPECT_EQ(Expand(kOwnKeyFamilies[0])[1 * 15 + 7], ModeStars(2, 7));
  EXPECT_EQ(Expand(kOwnKeyFamilies[1]).back(), ModeBestTime(3, 14));
  // The game's own lookup knows only the game's keys.
  EXPECT_EQ(FindPlain(hintdoors), nullptr);
}

}  // namespace
}  // namespace ts::keys
