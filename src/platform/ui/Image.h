// A picture or a plain coloured rectangle of the user interface. The window draws it; the game
// sets its colour, picture and how much of it shows (a fuel gauge, a countdown ring). Most images
// are decoration (rain drops on the lens, a vignette, a warning sign) and must never take a tap
// meant for the control under them, so an image receives presses only when it is a control (a
// button, slider, joystick or pointer handler on its object) or its scene data says so with
// `raycastTarget`: a panel's backdrop that keeps taps off the HUD behind it.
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
  bool raycastTarget = false;  // receives presses even without a control on its object

  void SetFillAmount(float amount);

  static void Describe(ClassBuilder<Image>& c);
};

}  // namespace ts
