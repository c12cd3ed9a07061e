// One solid to draw: where it is (the model matrix of a unit solid) and how it looks.
#pragma once

#include <glm/glm.hpp>

namespace ts {

struct ShapeInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  float emissive = 0;  // 1: drawn at full colour, unlit
};

}  // namespace ts
