#include "state/StoredKeys.h"

#include <nlohmann/json.hpp>

#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "state/GeneratedCounts.h"

namespace ts::keys {

namespace {

struct ContentCounts {
  int trains = kGeneratedTrainCount;
  int levels = kGeneratedLevelCount;
};

// The length of the manifest's table `name`, or `kept` (with a log line) when it is not a list of
// 1 to kMostContentEntries entries.
int TableLength(const nlohmann::json& manifest, const std::string& path, const char* name,
                int kept) {
  const auto table = manifest.find(name);
  if (table != manifest.end() && table->is_array() && !table->empty() &&
      table->size() <= static_cast<size_t>(kMostContentEntries)) {
    return static_cast<int>(table->size());
  }
  Log::Write(path + ": /" + name + ": not a list of 1 to " + std::to_string(kMostContentEntries) +
             " entries; using the built-in " + std::to_string(kept));
  return kept;
}

ContentCounts ReadCounts(const std::string& dataDir) {
  ContentCounts counts;
  const std::string path = dataDir + "/content.json";
  std::string text;
  if (const std::string error = ReadDataFile(path, text); !error.empty()) {
    if (error != kMissingDataFile)
      Log::Write(path + ": /: " + error + "; using the built-in counts");
    return counts;
  }
  const nlohmann::json manifest = nlohmann::json::parse(text, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object()) {
    Log::Write(path + ": /: not a JSON object; using the built-in counts");
    return counts;
  }
  counts.trains = TableLength(manifest, path, "trains", counts.trains);
  counts.levels = TableLength(manifest, path, "levels", counts.levels);
  return counts;
}

struct LoadedCounts {
  bool loaded = false;
  const Engine* owner = nullptr;  // whose data folder they were read from
  ContentCounts counts;
};

LoadedCounts& Loaded() {
  static LoadedCounts state;
  return state;
}

// Another engine may run on another data folder, even one made where the last one was: its
// manifest is read afresh.
[[maybe_unused]] const bool resetsWithEachEngine =
    Engine::ResetWithEachEngine(+[] { Loaded().loaded = false; });

const ContentCounts& Counts() {
  LoadedCounts& state = Loaded();
  const Engine* engine = Engine::TryCurrent();
  if (!state.loaded || state.owner != engine) {
    state.counts = engine != nullptr ? ReadCounts(engine->dataDir()) : ContentCounts{};
    state.owner = engine;
    state.loaded = true;
  }
  return state.counts;
}

}  // namespace

int TrainCount() {
  return Counts().trains;
}

int LevelCount() {
  return Counts().levels;
}

int LastLevel() {
  return LevelCount() - 1;
}

// std::to_string writes plain decimal with no leading zeros, as the game composes its keys. No
// range check here: ranges are the callers' business, and a key for index 8 is still a key.

std::string VehicleLock(int train) {
  return "vehicle" + std::to_string(train) + "lock";
}

std::string VehicleVideo(int train) {
  return "vehicle" + std::to_string(train) + "video";
}

std::string UnlockSingleVehicle(int train) {
  return "UnlockSingleVehicle" + std::to_string(train);
}

std::string ModeLevelReached(int mode, int level) {
  return "mode" + std::to_string(mode) + "unlocklevelno" + std::to_string(level);
}

std::string UnlockLevelNo(int mode) {
  return "unlocklevelno" + std::to_string(mode);
}

std::string ModeStars(int mode, int level) {
  return "mode" + std::to_string(mode) + "stars" + std::to_string(level);
}

std::string ModeBestTime(int mode, int level) {
  return "mode" + std::to_string(mode) + "besttime" + std::to_string(level);
}

const KeyDef* FindPlain(std::string_view name) {
  for (const KeyDef& key : kPlainKeys) {
    if (name == key.name) return &key;
  }
  return nullptr;
}

std::vector<std::string> Expand(const KeyFamily& family) {
  const std::string_view pattern = family.key.name;
  // Replaces the first "{...}" placeholder of `text` with a number.
  auto fill = [](std::string text, int number) {
    const auto open = text.find('{');
    const auto close = text.find('}', open);
    return text.replace(open, close - open + 1, std::to_string(number));
  };
  std::vector<std::string> names;
  if (family.index == Index::Train) {
    for (int train = 0; train < TrainCount(); ++train) {
      names.push_back(fill(std::string(pattern), train));
    }
  } else {
    for (int mode = kFirstMode; mode <= kLastMode; ++mode) {
      for (int level = 0; level < LevelCount(); ++level) {
        names.push_back(fill(fill(std::string(pattern), mode), level));
      }
    }
  }
  return names;
}

}  // namespace ts::keys
