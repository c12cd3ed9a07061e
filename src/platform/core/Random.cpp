#include "platform/core/Random.h"

#include <random>

namespace ts {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator{Random::kDefaultSeed};
  return generator;
}
}  // namespace

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Drawn by hand: the standard distributions may differ between library versions.
  const std::uint32_t span = static_cast<std::uint32_t>(maxExclusive - min);
  return min + static_cast<int>(Generator()() % span);
}

void Random::Seed(std::uint32_t seed) {
  Generator().seed(seed);
}

}  // namespace ts
