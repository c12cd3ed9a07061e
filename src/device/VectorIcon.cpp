/*
 * Turns an icon's name into a flat list of triangles, three points each, that fill a square
 * centred in the given rect. Build looks the name up in a table of drawing functions and hands the
 * chosen one a Pen, which breaks strokes, arcs and rects into triangles in unit coordinates and
 * maps each point to the screen as it is appended. A name missing from the table still yields a
 * picture, a crossed box, and a false result. The table is built once, on first use, and the name
 * queries read the same one, so an entry there is all a new icon needs.
 */
#include "device/VectorIcon.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ts {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kCircleSteps = 28;

// Draws in the icon's own unit square (0,0 top left, 1,1 bottom right), mapped onto the screen.
class Pen {
 public:
  Pen(glm::vec2 origin, float side, std::vector<glm::vec2>& out)
      : origin_(origin), side_(side), out_(out) {}

  void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    out_.push_back(At(a));
    out_.push_back(At(b));
    out_.push_back(At(c));
  }
  // Corners go round the outline in order, since the split runs along a to c; swapping two would
  // fold the shape. Winding is not uniform: Rect comes out clockwise on screen, Line
  // counter-clockwise, so the triangles need face culling off, as UiRenderer::Begin leaves it.
  void Quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  void Rect(glm::vec2 min, glm::vec2 max) { Quad(min, {max.x, min.y}, max, {min.x, max.y}); }
  // A stroke `width` wide from `a` to `b`, with square ends.
  void Line(glm::vec2 a, glm::vec2 b, float width) {
    // The ends reach half the width past a and b: the shaft in Back, 0.35 to 0.85 at width 0.12,
    // covers 0.29 to 0.91. That overhang fills the corner where two strokes meet. The points must
    // differ, as a zero-length vector has no direction to normalize.
    const glm::vec2 along = glm::normalize(b - a) * (width / 2);
    const glm::vec2 across{-along.y, along.x};
    Quad(a - along + across, b + along + across, b + along - across, a - along - across);
  }
  void Disc(glm::vec2 centre, float radius) { Arc(centre, 0, radius, 0, 360); }
  // The band between radii `inner` and `outer` from `from` to `to` degrees, clockwise from
  // straight up (a whole ring at 0..360).
  void Arc(glm::vec2 centre, float inner, float outer, float from, float to) {
    // Steps scale with the sweep: 360 degrees takes 28, 180 takes 14, and 100 takes 7 (7.8 cut
    // down). The floor of 2 keeps a narrow sweep from rounding to no steps at all.
    const int steps = std::max(2, static_cast<int>(kCircleSteps * std::fabs(to - from) / 360));
    for (int i = 0; i < steps; ++i) {
      const glm::vec2 d0 = Direction(from + (to - from) * i / steps);
      const glm::vec2 d1 = Direction(from + (to - from) * (i + 1) / steps);
      // With no inner radius the band's inner edge shrinks to the centre, so one triangle a step
      // is enough where a quad would have an empty half.
      if (inner <= 0) {
        Triangle(centre, centre + d0 * outer, centre + d1 * outer);
      } else {
        Quad(centre + d0 * inner, centre + d0 * outer, centre + d1 * outer, centre + d1 * inner);
      }
    }
  }
  // The outline of a rect, `width` thick inside it.
  void Frame(glm::vec2 min, glm::vec2 max, float width) {
    Rect(min, {max.x, min.y + width});
    Rect({min.x, max.y - width}, max);
    // The side strips start and stop a width short of the corners, which the top and bottom strips
    // already cover, so no part of the outline is drawn twice.
    Rect({min.x, min.y + width}, {min.x + width, max.y - width});
    Rect({max.x - width, min.y + width}, {max.x, max.y - width});
  }

  // Unit vector with y pointing down, hence the minus: 0 gives (0, -1), up, and 90 gives (1, 0),
  // right.
  static glm::vec2 Direction(float degrees) {
    const float a = degrees * kPi / 180;
    return {std::sin(a), -std::cos(a)};
  }

 private:
  glm::vec2 At(glm::vec2 p) const { return origin_ + p * side_; }

  glm::vec2 origin_;
  float side_;
  // Borrowed from the caller and only appended to, so it has to outlive the pen.
  std::vector<glm::vec2>& out_;
};

constexpr float kStroke = 0.1f;

// Stays within x 0.5, leaving the right side free for the waves or the cross that the sound
// entries add.
void Speaker(Pen& p) {
  p.Rect({0.1f, 0.37f}, {0.28f, 0.63f});
  p.Quad({0.28f, 0.37f}, {0.5f, 0.16f}, {0.5f, 0.84f}, {0.28f, 0.63f});
}

void Cross(Pen& p, glm::vec2 min, glm::vec2 max) {
  p.Line(min, max, kStroke);
  p.Line({max.x, min.y}, {min.x, max.y}, kStroke);
}

void Note(Pen& p) {
  p.Disc({0.3f, 0.76f}, 0.13f);
  p.Disc({0.74f, 0.68f}, 0.13f);
  p.Line({0.39f, 0.76f}, {0.39f, 0.22f}, 0.07f);
  p.Line({0.83f, 0.68f}, {0.83f, 0.14f}, 0.07f);
  p.Line({0.39f, 0.22f}, {0.83f, 0.14f}, 0.12f);
}

// A direction of 1 puts the tip at x 0.66 and the back at 0.34, pointing right; -1 swaps them.
void Chevron(Pen& p, float direction) {
  const float tip = 0.5f + 0.16f * direction, back = 0.5f - 0.16f * direction;
  p.Line({back, 0.18f}, {tip, 0.5f}, 0.13f);
  p.Line({tip, 0.5f}, {back, 0.82f}, 0.13f);
}

void Star(Pen& p) {
  const glm::vec2 centre{0.5f, 0.53f};
  for (int i = 0; i < 10; ++i) {
    // Radii alternate so that neighbouring triangles share an edge: step 0 runs from a point
    // (0.47) at 0 degrees to a notch (0.19) at 36, and step 1 from that notch to the point at 72.
    const float r0 = i % 2 == 0 ? 0.47f : 0.19f, r1 = i % 2 == 0 ? 0.19f : 0.47f;
    p.Triangle(centre, centre + Pen::Direction(36.0f * i) * r0,
               centre + Pen::Direction(36.0f * (i + 1)) * r1);
  }
}

void Gear(Pen& p) {
  const glm::vec2 centre{0.5f, 0.5f};
  p.Arc(centre, 0.13f, 0.3f, 0, 360);
  for (int i = 0; i < 8; ++i) {
    const glm::vec2 d = Pen::Direction(45.0f * i);
    // With Line's overhang of 0.07 a tooth spans radii 0.19 to 0.49: it starts inside the ring's
    // band, leaves the hole of 0.13 open and ends just within the unit square.
    p.Line(centre + d * 0.26f, centre + d * 0.42f, 0.14f);
  }
}

void Exit(Pen& p) {
  p.Rect({0.12f, 0.12f}, {0.2f, 0.88f});
  p.Rect({0.2f, 0.12f}, {0.55f, 0.2f});
  p.Rect({0.2f, 0.8f}, {0.55f, 0.88f});
  p.Rect({0.47f, 0.2f}, {0.55f, 0.32f});
  p.Rect({0.47f, 0.68f}, {0.55f, 0.8f});
  p.Line({0.35f, 0.5f}, {0.72f, 0.5f}, kStroke);
  p.Triangle({0.92f, 0.5f}, {0.7f, 0.3f}, {0.7f, 0.7f});
}

void Lock(Pen& p) {
  p.Rect({0.2f, 0.46f}, {0.8f, 0.9f});
  // The upper half ring only; the two rects below carry its legs, x 0.27 to 0.36 and 0.64 to 0.73,
  // down to the body at y 0.46.
  p.Arc({0.5f, 0.4f}, 0.14f, 0.23f, -90, 90);
  p.Rect({0.27f, 0.4f}, {0.36f, 0.46f});
  p.Rect({0.64f, 0.4f}, {0.73f, 0.46f});
}

void Video(Pen& p) {
  p.Rect({0.08f, 0.28f}, {0.66f, 0.72f});
  p.Quad({0.66f, 0.45f}, {0.92f, 0.3f}, {0.92f, 0.7f}, {0.66f, 0.55f});
}

void Cash(Pen& p) {
  p.Frame({0.06f, 0.26f}, {0.94f, 0.74f}, 0.08f);
  p.Disc({0.5f, 0.5f}, 0.13f);
  p.Disc({0.22f, 0.5f}, 0.04f);
  p.Disc({0.78f, 0.5f}, 0.04f);
}

void Back(Pen& p) {
  p.Line({0.35f, 0.5f}, {0.85f, 0.5f}, 0.12f);
  p.Triangle({0.1f, 0.5f}, {0.42f, 0.22f}, {0.42f, 0.78f});
}

void Home(Pen& p) {
  p.Triangle({0.06f, 0.5f}, {0.5f, 0.1f}, {0.94f, 0.5f});
  p.Rect({0.2f, 0.5f}, {0.4f, 0.9f});
  p.Rect({0.6f, 0.5f}, {0.8f, 0.9f});
  // Joins the walls above y 0.62 only, so the gap below it reads as the door.
  p.Rect({0.4f, 0.5f}, {0.6f, 0.62f});
}

void Restart(Pen& p) {
  p.Arc({0.5f, 0.52f}, 0.24f, 0.35f, 40, 330);
  // The arrowhead sits at the arc's 40 degree end, at 0.295, midway between the radii 0.24 and
  // 0.35. Change the arc's centre, radii or start and this line must follow.
  const glm::vec2 end = glm::vec2(0.5f, 0.52f) + Pen::Direction(40) * 0.295f;
  p.Triangle(end + glm::vec2(-0.17f, -0.13f), end + glm::vec2(0.11f, -0.2f),
             end + glm::vec2(0.06f, 0.12f));
}

void Check(Pen& p) {
  p.Line({0.14f, 0.52f}, {0.4f, 0.78f}, 0.13f);
  p.Line({0.4f, 0.78f}, {0.88f, 0.24f}, 0.13f);
}

// The sun, a block, and the block's shadow thrown on the ground away from the sun.
void ShadowIcon(Pen& p) {
  p.Disc({0.16f, 0.16f}, 0.1f);
  p.Rect({0.3f, 0.3f}, {0.6f, 0.62f});
  p.Quad({0.3f, 0.7f}, {0.6f, 0.7f}, {0.94f, 0.9f}, {0.64f, 0.9f});
}

void Train(Pen& p) {
  p.Rect({0.12f, 0.34f}, {0.88f, 0.7f});
  p.Rect({0.58f, 0.16f}, {0.88f, 0.34f});
  p.Rect({0.22f, 0.22f}, {0.3f, 0.34f});
  p.Disc({0.3f, 0.78f}, 0.09f);
  p.Disc({0.7f, 0.78f}, 0.09f);
  p.Rect({0.04f, 0.88f}, {0.96f, 0.93f});
}

void City(Pen& p) {
  p.Rect({0.08f, 0.45f}, {0.32f, 0.92f});
  p.Rect({0.36f, 0.1f}, {0.62f, 0.92f});
  p.Rect({0.66f, 0.3f}, {0.92f, 0.92f});
  // The overhang of 0.02 brings the mast's top to y 0, the very edge of the square.
  p.Line({0.49f, 0.1f}, {0.49f, 0.02f}, 0.04f);
}

void Snow(Pen& p) {
  const glm::vec2 centre{0.5f, 0.5f};
  for (int i = 0; i < 6; ++i) {
    const glm::vec2 d = Pen::Direction(60.0f * i);
    p.Line(centre, centre + d * 0.42f, 0.07f);
    const glm::vec2 knot = centre + d * 0.28f;
    p.Line(knot, knot + Pen::Direction(60.0f * i - 45) * 0.12f, 0.06f);
    p.Line(knot, knot + Pen::Direction(60.0f * i + 45) * 0.12f, 0.06f);
  }
}

void Village(Pen& p) {
  p.Triangle({0.04f, 0.56f}, {0.34f, 0.26f}, {0.64f, 0.56f});
  p.Rect({0.12f, 0.56f}, {0.56f, 0.9f});
  p.Triangle({0.66f, 0.7f}, {0.8f, 0.2f}, {0.96f, 0.7f});
  p.Rect({0.77f, 0.7f}, {0.84f, 0.9f});
}

// The HUD's own: pause, the camera, the radio and the map.
void Pause(Pen& p) {
  p.Rect({0.22f, 0.16f}, {0.42f, 0.84f});
  p.Rect({0.58f, 0.16f}, {0.78f, 0.84f});
}

void Camera(Pen& p) {
  p.Frame({0.06f, 0.3f}, {0.94f, 0.82f}, 0.08f);
  p.Rect({0.34f, 0.18f}, {0.66f, 0.3f});
  p.Disc({0.5f, 0.56f}, 0.15f);
}

void Radio(Pen& p) {
  p.Line({0.22f, 0.34f}, {0.78f, 0.08f}, 0.06f);
  p.Frame({0.06f, 0.34f}, {0.94f, 0.86f}, 0.08f);
  p.Disc({0.34f, 0.6f}, 0.14f);
  p.Rect({0.58f, 0.48f}, {0.84f, 0.54f});
  p.Rect({0.58f, 0.66f}, {0.84f, 0.72f});
}

// A folded map with a pin.
void Map(Pen& p) {
  // The panels slant alternately, with gaps of 0.04 between them, which is what shows the folds in
  // a single colour.
  p.Quad({0.06f, 0.22f}, {0.36f, 0.12f}, {0.36f, 0.8f}, {0.06f, 0.9f});
  p.Quad({0.4f, 0.12f}, {0.6f, 0.22f}, {0.6f, 0.9f}, {0.4f, 0.8f});
  p.Quad({0.64f, 0.22f}, {0.94f, 0.12f}, {0.94f, 0.8f}, {0.64f, 0.9f});
}

void Person(Pen& p) {
  p.Disc({0.5f, 0.24f}, 0.16f);
  p.Quad({0.22f, 0.9f}, {0.3f, 0.46f}, {0.7f, 0.46f}, {0.78f, 0.9f});
}

void Placeholder(Pen& p) {
  p.Frame({0.08f, 0.08f}, {0.92f, 0.92f}, 0.08f);
  Cross(p, {0.2f, 0.2f}, {0.8f, 0.8f});
}

using Drawing = std::function<void(Pen&)>;

const std::vector<std::pair<std::string_view, Drawing>>& Drawings() {
  static const std::vector<std::pair<std::string_view, Drawing>> kDrawings = {
      {"sound",
       [](Pen& p) {
         Speaker(p);
         // Angles of 40 to 140 centre on 90, so both waves open to the right, away from the
         // speaker.
         p.Arc({0.5f, 0.5f}, 0.14f, 0.21f, 40, 140);
         p.Arc({0.5f, 0.5f}, 0.3f, 0.37f, 40, 140);
       }},
      {"sound-off",
       [](Pen& p) {
         Speaker(p);
         Cross(p, {0.62f, 0.36f}, {0.9f, 0.64f});
       }},
      {"music", Note},
      {"music-off",
       [](Pen& p) {
         Note(p);
         p.Line({0.1f, 0.1f}, {0.9f, 0.9f}, kStroke);
       }},
      {"settings", Gear},
      {"exit", Exit},
      {"lock", Lock},
      {"video", Video},
      {"cash", Cash},
      {"back", Back},
      {"next", [](Pen& p) { Chevron(p, 1); }},
      {"prev", [](Pen& p) { Chevron(p, -1); }},
      {"play",
       [](Pen& p) {
         p.Triangle({0.22f, 0.12f}, {0.88f, 0.5f}, {0.22f, 0.88f});
       }},
      {"home", Home},
      {"restart", Restart},
      {"close",
       [](Pen& p) {
         Cross(p, {0.18f, 0.18f}, {0.82f, 0.82f});
       }},
      {"star", Star},
      {"check", Check},
      {"shadow", ShadowIcon},
      {"train", Train},
      {"city", City},
      {"snow", Snow},
      {"village", Village},
      {"pause", Pause},
      {"camera", Camera},
      {"radio", Radio},
      {"map", Map},
      {"person", Person},
  };
  return kDrawings;
}

// Exact, case-sensitive match, or null. The pointer stays valid because the table is static and
// const.
const Drawing* DrawingOf(std::string_view name) {
  for (const auto& [known, drawing] : Drawings()) {
    if (known == name) return &drawing;
  }
  return nullptr;
}

}  // namespace

const std::vector<std::string_view>& VectorIcon::Names() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    for (const auto& entry : Drawings()) names.push_back(entry.first);
    return names;
  }();
  return kNames;
}

bool VectorIcon::IsKnown(std::string_view name) {
  return DrawingOf(name) != nullptr;
}

bool VectorIcon::Build(std::string_view name, glm::vec2 min, glm::vec2 max,
                       std::vector<glm::vec2>& triangles) {
  const glm::vec2 size = max - min;
  const float side = std::min(size.x, size.y);
  // The square's side is the rect's shorter one and the spare length is split evenly: a 100 by 40
  // rect gives a side of 40, starting 30 in from the left. Points are added after whatever
  // `triangles` already holds, so a caller reusing the vector clears it first.
  Pen pen(min + (size - glm::vec2(side)) / 2.0f, side, triangles);
  const Drawing* drawing = DrawingOf(name);
  if (drawing == nullptr) {
    Placeholder(pen);
    return false;
  }
  (*drawing)(pen);
  return true;
}

}  // namespace ts
