#include "state/StoredKeys.h"

namespace ts::keys {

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
    for (int train = 0; train < kTrainCount; ++train) {
      names.push_back(fill(std::string(pattern), train));
    }
  } else {
    for (int mode = kFirstMode; mode <= kLastMode; ++mode) {
      for (int level = 0; level < kLevelCount; ++level) {
        names.push_back(fill(fill(std::string(pattern), mode), level));
      }
    }
  }
  return names;
}

}  // namespace ts::keys
