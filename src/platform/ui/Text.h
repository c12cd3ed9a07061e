// A text label of the user interface. The window draws it; the game only sets what it says.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Text : public Component {
 public:
  std::string text;
  glm::vec4 color{1, 1, 1, 1};
  int fontSize = 24;

  static void Describe(ClassBuilder<Text>& c);
};

}  // namespace ts
