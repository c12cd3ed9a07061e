// What the scene viewer draws over the 3D world: coloured lines, unlit solid markers and text
// labels, all in world space. Filled from the scene once and drawn every frame; the running game
// never makes one.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "device/ShapeInstance.h"

namespace ts {

struct OverlayLine {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  glm::vec4 color{1.0f};
};

struct OverlayLabel {
  glm::vec3 at{0.0f};  // the text's left end sits here
  std::string text;
  glm::vec4 color{1.0f};
};

struct OverlayList {
  std::vector<OverlayLine> lines;
  std::vector<ShapeInstance> spheres;  // unit spheres and boxes placed by their model matrix
  std::vector<ShapeInstance> cubes;
  std::vector<OverlayLabel> labels;

  void Clear() {
    lines.clear();
    spheres.clear();
    cubes.clear();
    labels.clear();
  }
  bool empty() const { return lines.empty() && spheres.empty() && cubes.empty() && labels.empty(); }
};

}  // namespace ts
