/*
 * Works out where a widget lies, first in canvas units and then in screen pixels. CanvasRect and
 * ParentRect call each other up the object tree until a Canvas, or the root, supplies a fixed
 * area. Nothing is cached, so each call sees the current anchors and ancestors.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"

namespace ts {

namespace {
RectTransform::Rect CanvasArea(const Canvas* canvas) {
  return {glm::vec2(0), canvas ? canvas->size() : Canvas::safeSize()};
}
}  // namespace

Canvas* RectTransform::canvas() const {
  return GetComponentInParent<Canvas>();
}

RectTransform::Rect RectTransform::ParentRect() const {
  // Ancestors with neither component are skipped, so plain grouping objects don't affect layout.
  for (GameObject* o = gameObject()->parent(); o != nullptr; o = o->parent()) {
    if (Canvas* c = o->GetComponent<Canvas>()) return CanvasArea(c);
    if (RectTransform* r = o->GetComponent<RectTransform>()) return r->CanvasRect();
  }
  return CanvasArea(nullptr);
}

RectTransform::Rect RectTransform::CanvasRect() const {
  if (Canvas* own = GetComponent<Canvas>()) return CanvasArea(own);
  const Rect parent = ParentRect();
  // Across a parent spanning 0 to 1000, with anchors and pivot 0.5, sizeDelta 100 and
  // anchoredPosition 20, both anchors fall at 500, the pivot at 520, and the rect spans 470 to
  // 570.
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
  const Canvas::SafeArea safe = Canvas::safeArea();
  // The canvas's bottom left is the safe area's, with y flipped to the screen's downward rows.
  const float bottom = Canvas::screenSize().y - safe.bottom;
  // The y flip swaps the edges: the canvas top, r.max.y, becomes screen.min.y.
  Rect screen{{safe.left + r.min.x * scale, bottom - r.max.y * scale},
              {safe.left + r.max.x * scale, bottom - r.min.y * scale}};
  // A widget stretched over the whole canvas is a backdrop: it covers the insets too.
  const Rect area = CanvasArea(c);
  constexpr float kSlack = 0.5f;  // canvas units
  // Each axis is tested separately, so a full-width bar grows sideways only.
  if (r.min.x <= area.min.x + kSlack && r.max.x >= area.max.x - kSlack) {
    screen.min.x -= safe.left;
    screen.max.x += safe.right;
  }
  if (r.min.y <= area.min.y + kSlack && r.max.y >= area.max.y - kSlack) {
    screen.min.y -= safe.top;
    screen.max.y += safe.bottom;
  }
  return screen;
}

void RectTransform::Describe(ClassBuilder<RectTransform>& c) {
  c.TS_FIELDS(RectTransform, anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot);
}

}  // namespace ts
