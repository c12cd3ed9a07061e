// A picture or a plain coloured rectangle of the user interface. The window draws it; the game
// sets its colour, picture and how much of it shows (a fuel gauge, a countdown ring). As a
// raycast target it takes pointers, so it covers whatever lies under it.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Image : public Component {
 public:
  glm::vec4 color{1};
  std::string sprite;  // a picture name; empty draws the colour alone
  // The part shown, 0..1, along fillMethod: "none" (always whole), "horizontal" (from the left),
  // "vertical" (from the bottom) or "radial" (clockwise from the top).
  float fillAmount = 1;
  std::string fillMethod = "none";
  bool raycastTarget = true;

  void SetFillAmount(float amount);

  static void Describe(ClassBuilder<Image>& c);
};

}  // namespace ts
