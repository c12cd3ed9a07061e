// One solid to draw: where it is (the model matrix of a unit solid) and how it looks.
#pragma once

#include <glm/glm.hpp>

namespace ts {

// The patterns the solid shader draws on a surface; a Shape names one by its material.
enum class Surface { Plain, Grass, Ballast, Sleepers, Tiles, Windows };
constexpr int kSurfaceCount = 6;

struct ShapeInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  float emissive = 0;  // 1: drawn at full colour, unlit
  Surface surface = Surface::Plain;
};

}  // namespace ts
