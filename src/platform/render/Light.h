// A light of the scene. The game tints the directional light per environment; the window lights
// the scene with it.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Light : public Component {
 public:
  enum Type { Directional = 0, Point = 1, Spot = 2 };
  int type = Directional;
  glm::vec4 color{1, 1, 1, 1};
  float intensity = 1;

  // The sun: of the enabled directional lights on active objects, the first in scene order;
  // null when there is none. Kept from the lights' enable and disable, so no scene is walked.
  static const Light* sun();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(ClassBuilder<Light>& c);
};

}  // namespace ts
