// The game's icons, drawn from shapes rather than pictures: an Image whose sprite is
// "icon:NAME" shows icon NAME in the image's colour, as large as its rect allows with the
// icon's square kept and centred. An unknown name gives a crossed box, so a misspelt icon is
// seen rather than missing.
#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace ts {

class VectorIcon {
 public:
  static constexpr std::string_view kPrefix = "icon:";

  // Every name the game can ask for.
  static const std::vector<std::string_view>& Names();
  static bool IsKnown(std::string_view name);

  // Appends the triangles of icon `name` (three corners each) fitted into the rect `min`..`max`
  // of the screen (y down). An unknown name appends the placeholder and returns false.
  static bool Build(std::string_view name, glm::vec2 min, glm::vec2 max,
                    std::vector<glm::vec2>& triangles);
};

}  // namespace ts
