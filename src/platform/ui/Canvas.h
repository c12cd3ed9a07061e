// The root of a user interface. Its widgets are laid out in reference units (1280 x 720 unless
// the scene says otherwise) and scaled onto the screen by one factor, min(width / refWidth,
// height / refHeight), so nothing is stretched and the reference area always fits. The canvas
// itself covers the whole screen: on a wider or taller screen it is more than the reference size
// along that axis, and widgets anchored to its edges follow the screen's edges.
//
// Canvas units: y up, origin at the bottom left. Screen pixels: y down, origin at the top left,
// as the window reports pointers.
//
// A phone's screen may have a safe area: edges a notch or rounded corners cover. The canvas then
// lies inside it, so that every control stays clear of them; a widget stretched over the whole
// canvas along an axis (a backdrop, a dimmer) still reaches the screen's edges along it.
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

  // Pixels of each screen edge that controls keep clear of; none until the window says so.
  struct SafeArea {
    float left = 0, top = 0, right = 0, bottom = 0;
  };
  static SafeArea safeArea();
  // Insets that leave less than half the screen along an axis, or negative ones, are refused.
  static void SetSafeArea(SafeArea insets);
  // The safe part of the screen in pixels (the whole screen without a safe area).
  static glm::vec2 safeSize();

  static void Describe(ClassBuilder<Canvas>& c);

 private:
  static glm::vec2 screenSize_;
  static SafeArea safeArea_;
};

}  // namespace ts
