#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/PointerInput.h"

namespace ts {

glm::vec2 Canvas::screenSize_{1280, 720};
Canvas::SafeArea Canvas::safeArea_;

float Canvas::scaleFactor() const {
  // A reference size of zero would divide by zero; such a canvas keeps pixels as they are.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const glm::vec2 safe = safeSize();
  return std::min(safe.x / referenceResolution.x, safe.y / referenceResolution.y);
}

glm::vec2 Canvas::size() const {
  const float scale = scaleFactor();
  return scale > 0 ? safeSize() / scale : referenceResolution;
}

Canvas::SafeArea Canvas::safeArea() {
  return safeArea_;
}

glm::vec2 Canvas::safeSize() {
  return screenSize_ -
         glm::vec2(safeArea_.left + safeArea_.right, safeArea_.top + safeArea_.bottom);
}

void Canvas::SetSafeArea(SafeArea insets) {
  const bool negative = std::min({insets.left, insets.top, insets.right, insets.bottom}) < 0;
  if (negative || insets.left + insets.right > screenSize_.x / 2 ||
      insets.top + insets.bottom > screenSize_.y / 2) {
    insets = SafeArea{};
  }
  safeArea_ = insets;
}

glm::vec2 Canvas::screenSize() {
  return screenSize_;
}

void Canvas::SetScreenSize(glm::vec2 pixels) {
  if (pixels.x <= 0 || pixels.y <= 0) {
    Log::Write("Canvas: screen size " + std::to_string(pixels.x) + " x " +
               std::to_string(pixels.y) + " refused");
    return;
  }
  screenSize_ = pixels;
  // Insets that fitted the old screen may not fit the new one.
  SetSafeArea(safeArea_);
}

void Canvas::Describe(ClassBuilder<Canvas>& c) {
  c.TS_FIELDS(Canvas, referenceResolution, sortingOrder)
      .resetStatic(&Canvas::screenSize_)
      .resetStatic(&Canvas::safeArea_);
  // Pointer presses belong to the engine that saw them; canvases are what they land on.
  PointerInput::ResetWithEngine(c);
}

}  // namespace ts
