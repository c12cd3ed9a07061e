// The colours of the sky for each sky name the scenes use: a vertical gradient from the ground
// through the horizon to the zenith. Cheap, and enough to tell a snowy morning from a city night.
#pragma once

#include <glm/glm.hpp>
#include <string_view>

namespace ts {

struct SkyPalette {
  glm::vec3 zenith;
  glm::vec3 horizon;
  glm::vec3 ground;

  // The palette of a sky name ("day", "city", "snow", "rain", "village", "night"); other names
  // get the day sky.
  static SkyPalette For(std::string_view name);
};

}  // namespace ts
