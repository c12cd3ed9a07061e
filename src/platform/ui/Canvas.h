// The root of a user interface. Its widgets are laid out in reference units (1280 x 720 unless
// the scene says otherwise) and scaled onto the screen by one factor, min(width / refWidth,
// height / refHeight), so nothing is stretched and the reference area always fits. The canvas
// itself covers the whole screen: on a wider or taller screen it is more than the reference size
// along that axis, and widgets anchored to its edges follow the screen's edges.
//
// Canvas units: y up, origin at the bottom left. Screen pixels: y down, origin at the top left,
// as the window reports pointers.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1280, 720};
  // Canvases with a higher order are drawn over, and take pointers before, lower ones.
  int sortingOrder = 0;

  // Reference units to screen pixels.
  float scaleFactor() const;
  // The canvas size in reference units (the whole screen).
  glm::vec2 size() const;

  // The screen in pixels; 1280 x 720 until the window sets the real size. Kept per engine.
  static glm::vec2 screenSize();
  static void SetScreenSize(glm::vec2 pixels);

  static void Describe(ClassBuilder<Canvas>& c);

 private:
  static glm::vec2 screenSize_;
};

}  // namespace ts
