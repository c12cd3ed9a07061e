// The place of a widget on its canvas, beside the object's Transform. A rect is its parent's rect
// (the nearest ancestor with a RectTransform, or the canvas) cut down by the anchors, grown by
// sizeDelta and moved by anchoredPosition, with the pivot as the point that anchoredPosition
// places. Point anchors (min == max) give a fixed-size rect; spread anchors stretch with the
// parent. The Transform's scale and rotation play no part in widget layout.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Canvas;

class RectTransform : public Component {
 public:
  struct Rect {
    glm::vec2 min{0};
    glm::vec2 max{0};
    glm::vec2 center() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
    // Edges count as inside.
    bool Contains(glm::vec2 p) const {
      return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
  };

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 anchoredPosition{0};
  glm::vec2 sizeDelta{100, 100};
  glm::vec2 pivot{0.5f};

  // In canvas reference units: y up, origin at the canvas's bottom left. An object with a Canvas
  // is the whole canvas; one with no canvas above it lays out on the screen at scale 1.
  Rect CanvasRect() const;
  // In screen pixels: y down, origin at the top left (min is the top-left corner).
  Rect ScreenRect() const;
  Canvas* canvas() const;

  static void Describe(ClassBuilder<RectTransform>& c);

 private:
  Rect ParentRect() const;
};

}  // namespace ts
