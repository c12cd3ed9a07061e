/*
 * Looks a sky name up in a table built at compile time, by exact match, and returns a copy of that
 * row's three colour triples.
 */
#include "device/SkyPalette.h"

#include <array>
#include <utility>

namespace ts {

SkyPalette SkyPalette::For(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, SkyPalette>, 6> kSkies = {{
      {"day", {{0.22f, 0.45f, 0.85f}, {0.70f, 0.84f, 0.96f}, {0.36f, 0.40f, 0.32f}}},
      {"city", {{0.35f, 0.42f, 0.55f}, {0.85f, 0.72f, 0.55f}, {0.30f, 0.29f, 0.28f}}},
      {"snow", {{0.62f, 0.70f, 0.80f}, {0.93f, 0.95f, 0.97f}, {0.85f, 0.87f, 0.90f}}},
      {"rain", {{0.28f, 0.31f, 0.35f}, {0.55f, 0.58f, 0.60f}, {0.25f, 0.27f, 0.27f}}},
      {"village", {{0.30f, 0.55f, 0.80f}, {0.95f, 0.85f, 0.62f}, {0.35f, 0.45f, 0.22f}}},
      {"night", {{0.01f, 0.02f, 0.07f}, {0.10f, 0.12f, 0.25f}, {0.03f, 0.03f, 0.04f}}},
  }};
  for (const auto& [known, palette] : kSkies) {
    if (known == name) return palette;
  }
  // An unknown name gets the first row, so "Night" with a capital yields the day sky; reordering
  // the table would change this fallback.
  return kSkies[0].second;
}

}  // namespace ts
