// The state digest takes in every stored key the game knows, over the ranges of the running
// engine's content manifest: a ninth train's keys count as soon as the manifest lists it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/StateDigest.h"
#include "platform/core/Engine.h"
#include "platform/store/Prefs.h"
#include "state/StoredKeys.h"
#include "support/TempData.h"

namespace ts {
namespace {

std::set<std::string> KnownKeys() {
  std::set<std::string> names;
  ForEachKnownKey([&](const std::string& name, keys::ValueType) { names.insert(name); });
  return names;
}

// The digest of a game with no scene whose only stored setting is `key` = `value`.
StateDigest WithStored(Engine& engine, const std::string& key, int value) {
  Prefs::Use(nullptr);
  Prefs::SetInt(key, value);
  return DigestState(engine);
}

class StateDigestTest : public testing::Test {
 protected:
  void TearDown() override { Prefs::Use(nullptr); }
};

TEST_F(StateDigestTest, TheKeysOfATrainTheManifestAddsCount) {
  TempData data("digest");
  data.Write("content.json", R"({"trains": [{}, {}, {}, {}, {}, {}, {}, {}, {}], "levels": [{}]})");
  Engine engine(data.str());
  const std::set<std::string> known = KnownKeys();
  for (const char* name :
       {"vehicle8lock", "vehicle8video", "UnlockSingleVehicle8", "mode3stars0"}) {
    EXPECT_EQ(known.count(name), 1u) << name;
  }
  EXPECT_EQ(known.count("vehicle9lock"), 0u);
  EXPECT_EQ(known.count("mode1stars1"), 0u) << "one level: index 0 only";
  const StateDigest one = WithStored(engine, "vehicle8lock", 1);
  const StateDigest two = WithStored(engine, "vehicle8lock", 2);
  EXPECT_EQ(one.storedKeys, 1);
  EXPECT_NE(one.hash, two.hash);
}

TEST_F(StateDigestTest, AKeyPastTheCommittedContentIsNotTheGames) {
  Engine engine(TRACKSIDE_SOURCE_DIR "/data");
  const std::string last = keys::VehicleLock(keys::TrainCount() - 1);
  const std::string past = keys::VehicleLock(keys::TrainCount());
  const std::set<std::string> known = KnownKeys();
  EXPECT_EQ(known.count(last), 1u);
  EXPECT_EQ(known.count(past), 0u);
  EXPECT_NE(WithStored(engine, last, 1).hash, WithStored(engine, last, 2).hash);
  const StateDigest one = WithStored(engine, past, 1);
  EXPECT_EQ(one.storedKeys, 0);
  EXPECT_EQ(one.hash, WithStored(engine, past, 2).hash);
}

}  // namespace
}  // namespace ts
