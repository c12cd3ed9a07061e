// How the scene looks as a whole: the sky, the ambient light and the fog. Each scene sets its own
// with a RenderSettings component; the game changes them while it runs (snow sky, village light).
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class RenderSettings : public Component {
 public:
  // Scene values, applied when the component wakes.
  std::string sky = "day";
  glm::vec4 ambient{0.5f, 0.5f, 0.5f, 1};
  bool fog = true;
  glm::vec4 fogColor{0.7f, 0.8f, 0.9f, 1};
  // Light added at the edges of every solid, where its faces turn away from the eye, whatever
  // their colour: it lets a dark model read against a dark hall. None outdoors.
  glm::vec4 rim{0, 0, 0, 1};

  // The values in force; a new engine starts from the defaults above.
  static std::string skybox;
  static glm::vec4 ambientLight;
  static bool fogEnabled;
  static glm::vec4 fogTint;
  static glm::vec4 rimLight;

  void Awake() override;

  static void Describe(ClassBuilder<RenderSettings>& c);
};

}  // namespace ts
