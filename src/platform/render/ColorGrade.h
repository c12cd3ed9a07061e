// The look a place gives the picture on top of the scene's own light, held apart from the light,
// the render settings and the cameras, so that what the game sets there stays as it set it: the
// window scales the sun's colour and strength and the ambient light by these, and draws (and
// fogs) the view no further than `viewDistance`. The neutral values leave the picture as the
// scene's light and cameras make it.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class ColorGrade : public Component {
 public:
  static glm::vec4 sunTint;      // times the directional light's colour, channel by channel
  static float sunScale;         // times its intensity
  static glm::vec4 ambientTint;  // times the ambient light
  static float viewDistance;     // metres; 0 leaves the cameras' own far clip

  // Back to the neutral grade.
  static void Clear();

  static void Describe(ClassBuilder<ColorGrade>& c);
};

}  // namespace ts
