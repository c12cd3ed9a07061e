// A short fingerprint of the game's state at the end of a run, so two runs of the same play
// script can be compared by one line: every stored setting the game knows, where every
// spline-driven car stands, which scene runs and how the level ended.
#pragma once

#include <functional>
#include <string>

#include "state/StoredKeys.h"

namespace ts {

class Engine;

struct StateDigest {
  std::string hash;     // 16 hex digits
  int storedKeys = 0;   // the stored settings that went in
  int cars = 0;         // the spline-driven cars that went in
  std::string outcome;  // "complete", "failed", "time over", or "none"
  std::string scene;    // the running scene

  // "Digest: HASH (N stored settings, M cars, scene S, outcome O)".
  std::string Line() const;
};

StateDigest DigestState(Engine& engine);

// Every stored setting the game knows, plain keys first and then each family's over its range.
void ForEachKnownKey(const std::function<void(const std::string& name, keys::ValueType)>& visit);

}  // namespace ts
