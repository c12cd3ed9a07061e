// The game's dice. One generator per engine with a fixed seed, so the same play script gives the
// same rewards every run.
#pragma once

#include <cstdint>

namespace ts {

class Random {
 public:
  // A whole number from `min` up to but not including `maxExclusive`; `min` when the range is
  // empty.
  static int Range(int min, int maxExclusive);
  // Starts the sequence again from `seed` (a new engine does this with the default seed).
  static void Seed(std::uint32_t seed = kDefaultSeed);

  static constexpr std::uint32_t kDefaultSeed = 20261222;
};

}  // namespace ts
