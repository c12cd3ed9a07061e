/*
 * Computes a widget's rect from its ancestors' rects each time it is asked, with nothing cached.
 * CanvasRect and ParentRect call each other up the hierarchy until a canvas, or the bare screen,
 * ends the chain. ScreenRect then scales the result and flips it to y down.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"

namespace ts {

namespace {
RectTransform::Rect CanvasArea(const Canvas* canvas) {
  return {glm::vec2(0), canvas ? canvas->size() : Canvas::screenSize()};
}
}  // namespace

Canvas* RectTransform::canvas() const {
  return GetComponentInParent<Canvas>();
}

RectTransform::Rect RectTransform::ParentRect() const {
  // Ancestors with neither component are skipped.
  for (GameObject* o = gameObject()->parent(); o != nullptr; o = o->parent()) {
    if (Canvas* c = o->GetComponent<Canvas>()) return CanvasArea(c);
    if (RectTransform* r = o->GetComponent<RectTransform>()) return r->CanvasRect();
  }
  return CanvasArea(nullptr);
}

RectTransform::Rect RectTransform::CanvasRect() const {
  if (Canvas* own = GetComponent<Canvas>()) return CanvasArea(own);
  const Rect parent = ParentRect();
  // With a parent from x 0 to 800, default anchors, size and pivot, and anchoredPosition.x of 20:
  // lower and upper are 400, size is 100, pivotAt is 420, and the rect runs from 370 to 470.
  const glm::vec2 lower = parent.min + parent.size() * anchorMin;
  const glm::vec2 upper = parent.min + parent.size() * anchorMax;
  const glm::vec2 size = upper - lower + sizeDelta;
  const glm::vec2 pivotAt = lower + (upper - lower) * pivot + anchoredPosition;
  const glm::vec2 min = pivotAt - size * pivot;
  return {min, min + size};
}

RectTransform::Rect RectTransform::ScreenRect() const {
  const Rect r = CanvasRect();
  const Canvas* c = canvas();
  const float scale = c ? c->scaleFactor() : 1.0f;
  // The flip swaps the edges: on a screen 600 high at scale 1, y 10..50 becomes 550..590.
  const float height = Canvas::screenSize().y;
  // The canvas's top edge is the screen's top row.
  return {{r.min.x * scale, height - r.max.y * scale}, {r.max.x * scale, height - r.min.y * scale}};
}

void RectTransform::Describe(ClassBuilder<RectTransform>& c) {
  c.field(TS_NAMED(RectTransform, anchorMin))
      .field(TS_NAMED(RectTransform, anchorMax))
      .field(TS_NAMED(RectTransform, anchoredPosition))
      .field(TS_NAMED(RectTransform, sizeDelta))
      .field(TS_NAMED(RectTransform, pivot));
}

}  // namespace ts
