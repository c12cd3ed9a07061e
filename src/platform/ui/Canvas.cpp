#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/PointerInput.h"

namespace ts {

glm::vec2 Canvas::screenSize_{1280, 720};

float Canvas::scaleFactor() const {
  // A reference size of zero would divide by zero; such a canvas keeps pixels as they are.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  return std::min(screenSize_.x / referenceResolution.x, screenSize_.y / referenceResolution.y);
}

glm::vec2 Canvas::size() const {
  const float scale = scaleFactor();
  return scale > 0 ? screenSize_ / scale : referenceResolution;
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
}

void Canvas::Describe(ClassBuilder<Canvas>& c) {
  c.field(TS_NAMED(Canvas, referenceResolution))
      .field(TS_NAMED(Canvas, sortingOrder))
      .resetStatic(&Canvas::screenSize_);
  // Pointer presses belong to the engine that saw them; canvases are what they land on.
  PointerInput::ResetWithEngine(c);
}

}  // namespace ts
