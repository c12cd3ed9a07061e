/*
 * Looks down on the level from straight above, has the scene drawn from there, and paints a bold
 * route map over it in screen pixels. Framing works out the camera from the lines' bounds; Draw
 * hands that pose to the scene, then keeps the resulting view matrix, the drawable's size and the
 * point scale in members. ToScreen and the symbol helpers read those members, so they give right
 * results only after Draw has set them. Nothing here is sorted by depth: the order of the calls
 * decides what covers what.
 */
#include "device/RouteMapPainter.h"

#include <algorithm>
#include <cmath>

#include "device/ReferenceHeight.h"
#include "device/UiPainter.h"
#include "device/UiRenderer.h"

namespace ts {

namespace {

// Degrees from the bottom of the view to its top. Framing uses it both for the eye's height and in
// the pose; the two must agree or the map no longer fits.
constexpr float kFieldOfView = 30;
// Metres kept round the lines, so a buffer or a station at the end is not on the screen's edge.
constexpr float kWorldPad = 30;

// One palette with the interface: its blue, its amber, its red, dark ink and paper.
const glm::vec4 kWash{0.95f, 0.95f, 0.92f, 0.62f};
const glm::vec4 kInk{0.1f, 0.12f, 0.16f, 1};
const glm::vec4 kPaper{1, 1, 1, 1};
const glm::vec4 kBlue{0.2f, 0.5f, 0.9f, 1};
const glm::vec4 kDriven{0.58f, 0.62f, 0.68f, 1};
const glm::vec4 kSiding{0.42f, 0.43f, 0.48f, 1};
const glm::vec4 kOther{0.45f, 0.45f, 0.45f, 0.8f};
const glm::vec4 kAmber{0.95f, 0.72f, 0.1f, 1};
const glm::vec4 kRed{0.85f, 0.15f, 0.1f, 1};
const glm::vec4 kHill{0.42f, 0.37f, 0.3f, 0.92f};
const glm::vec4 kRoad{0.28f, 0.28f, 0.3f, 1};
const glm::vec4 kPanel{0.1f, 0.12f, 0.16f, 0.78f};

// A quarter turn: (1, 0) gives (0, 1), which points down the screen because y grows downward here.
glm::vec2 Perpendicular(glm::vec2 d) {
  return {-d.y, d.x};
}

// Two points that fall together have no direction, so `otherwise` stands in and no division by
// zero spreads NaN into the triangles.
glm::vec2 Unit(glm::vec2 v, glm::vec2 otherwise = {1, 0}) {
  const float length = glm::length(v);
  return length > 1e-4f ? v / length : otherwise;
}

}  // namespace

// Fits the padded bounds into the part of the screen between the top band and the legend. For a
// straight 1000 m line along z at 1280 x 720, the bounds are 1060 by 60 m and the room 1200 by 520
// pixels, so perMetre is min(1.13, 8.67) = 1.13, halfHeight 318 m and height about 1187 m.
CameraPose RouteMapPainter::Framing(const RouteMap& map, glm::ivec2 pixels) {
  glm::vec3 low(1e9f), high(-1e9f);
  for (const RouteMap::Line& line : map.lines) {
    for (const glm::vec3& p : line.points) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  }
  // With no points the bounds are still inside out; they collapse to the origin, and the padding
  // makes that a 60 m square.
  if (low.x > high.x) low = high = glm::vec3(0);
  low -= kWorldPad;
  high += kWorldPad;
  // At least one pixel each way, so a window of no size does not lead to a division by zero below.
  const glm::vec2 screen(std::max(1, pixels.x), std::max(1, pixels.y));
  const float s = PointScale(screen.y);
  // Screen right is world +z, screen down world +x.
  const glm::vec2 usableMin(kMargin * s, kTopBand * s);
  const glm::vec2 usableMax(screen.x - kMargin * s, screen.y - (kLegendHeight + kMargin) * s);
  const glm::vec2 usable = glm::max(usableMax - usableMin, glm::vec2(1));
  const float perMetre = std::min(usable.x / (high.z - low.z), usable.y / (high.x - low.x));
  const float halfHeight = screen.y / (2 * perMetre);  // metres of ground from centre to top
  const float height = halfHeight / std::tan(glm::radians(kFieldOfView / 2));
  // The usable area is not centred: at 720 high it runs from 110 to 630, so its middle lies 10
  // pixels below the screen's. The eye moves the opposite way, toward -x, to bring the map's
  // middle down there.
  const glm::vec2 offset = (usableMin + usableMax) * 0.5f - screen * 0.5f;  // pixels
  const glm::vec3 middle = (low + high) * 0.5f;
  CameraPose pose;
  // The height is counted from high.y, the top of the padded bounds. The scale is exact at that
  // level, and lower ground looks smaller, so it still fits.
  pose.eye = {middle.x - offset.y / perMetre, high.y + height, middle.z - offset.x / perMetre};
  pose.forward = {0, -1, 0};
  pose.up = {-1, 0, 0};
  pose.fieldOfView = kFieldOfView;
  pose.nearClip = height * 0.3f;
  // Far enough that the fog, which starts a quarter of the way, leaves the ground clear.
  pose.farClip = height * 6;
  return pose;
}

void RouteMapPainter::Draw(Engine& engine, SceneRenderer& scene, const RouteMap& map,
                           glm::ivec2 pixels) {
  // The scene goes first: its matrix is read back afterwards, so that marks land on the ground as
  // drawn. Passing a pose also makes the scene renderer skip shadows and draw at the window's full
  // resolution.
  const CameraPose pose = Framing(map, pixels);
  scene.Draw(engine, pixels, &pose);
  viewProjection_ = scene.viewProjection();
  pixels_ = glm::vec2(pixels);
  scale_ = PointScale(pixels_.y);
  ui_.Begin(pixels);
  ui_.Rect({0, 0}, pixels_, kWash);
  DrawTrack(map);
  // Tunnels under the rest, so a signal or a junction at a portal still shows.
  for (const RouteMap::Marker& marker : map.markers) {
    if (marker.mark == RouteMap::Mark::Tunnel) DrawMarker(marker);
  }
  for (const RouteMap::Marker& marker : map.markers) {
    if (marker.mark != RouteMap::Mark::Tunnel) DrawMarker(marker);
  }
  // The train comes after the marks, so its pin stays visible while it stands at a station or
  // signal.
  DrawTrain(map);
  DrawLegend(map);
  ui_.End();
}

glm::vec2 RouteMapPainter::ToScreen(glm::vec3 world) const {
  const glm::vec4 clip = viewProjection_ * glm::vec4(world, 1);
  // Keeps the division finite for a point at or behind the eye.
  const glm::vec2 ndc = glm::vec2(clip) / std::max(1e-6f, clip.w);
  // Clip space has y up and the screen y down, hence the flip: (-1, 1) becomes the top left corner
  // (0, 0).
  return {(ndc.x * 0.5f + 0.5f) * pixels_.x, (0.5f - ndc.y * 0.5f) * pixels_.y};
}

// Projects a second point 10 m further on and takes the direction between the two, which is how a
// world direction becomes a unit one on the screen.
glm::vec2 RouteMapPainter::ScreenAlong(glm::vec3 at, glm::vec3 along) const {
  return Unit(ToScreen(at + along * 10.0f) - ToScreen(at));
}

std::vector<glm::vec2> RouteMapPainter::Projected(const std::vector<glm::vec3>& points) const {
  std::vector<glm::vec2> out;
  for (size_t i = 0; i < points.size(); ++i) {
    const glm::vec2 p = ToScreen(points[i]);
    // Points under 2.5 pixels from the last one kept are dropped, except the final point, so the
    // line still reaches its true end.
    if (!out.empty() && i + 1 < points.size() && glm::length(p - out.back()) < 2.5f) continue;
    out.push_back(p);
  }
  return out;
}

// The corners must go round the outline in order, since the two triangles share the diagonal from
// a to c.
void RouteMapPainter::Quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec4 color) {
  ui_.Triangle(a, b, c, color);
  ui_.Triangle(a, c, d, color);
}

// `length` runs along `dir` and `width` at right angles to it; a `dir` that is not unit would
// stretch both.
void RouteMapPainter::Bar(glm::vec2 at, glm::vec2 dir, float length, float width, glm::vec4 color) {
  const glm::vec2 l = dir * (length / 2), w = Perpendicular(dir) * (width / 2);
  Quad(at - l - w, at + l - w, at + l + w, at - l + w, color);
}

void RouteMapPainter::Disc(glm::vec2 centre, float radius, glm::vec4 color) {
  constexpr int kSegments = 20;
  for (int k = 0; k < kSegments; ++k) {
    const float a0 = 6.2831853f * k / kSegments, a1 = 6.2831853f * (k + 1) / kSegments;
    ui_.Triangle(centre, centre + radius * glm::vec2(std::cos(a0), std::sin(a0)),
                 centre + radius * glm::vec2(std::cos(a1), std::sin(a1)), color);
  }
}

// Square ends a half-width long close the joints of a gently curving line.
void RouteMapPainter::DrawLine(const std::vector<glm::vec2>& points, float width, glm::vec4 color) {
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::vec2 a = points[i], b = points[i + 1];
    const glm::vec2 dir = Unit(b - a);
    // The added width puts half of it beyond each end: a 20 pixel segment drawn 6 wide becomes a
    // 26 pixel bar. A list of one point has no segment and draws nothing.
    Bar((a + b) * 0.5f, dir, glm::length(b - a) + width, width, color);
  }
}

// `along` carries the distance over the joints, so the pattern does not restart at each point.
// With a dash of 5, a 12 pixel segment draws 0 to 5, skips 5 to 10 and draws 10 to 12; the next
// segment starts at phase 2 and finishes that dash with 3 more. `dash` must be above zero.
void RouteMapPainter::DrawDashed(const std::vector<glm::vec2>& points, float width, float dash,
                                 glm::vec4 color) {
  float along = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::vec2 a = points[i], b = points[i + 1];
    const float length = glm::length(b - a);
    const glm::vec2 dir = Unit(b - a);
    for (float t = 0; t < length;) {
      const float phase = std::fmod(along + t, 2 * dash);
      const float run = std::min(length - t, (phase < dash ? dash : 2 * dash) - phase);
      if (phase < dash) Bar(a + dir * (t + run / 2), dir, run, width, color);
      // The least step keeps the loop moving when rounding leaves a run of zero.
      t += std::max(run, 0.01f);
    }
    along += length;
  }
}

void RouteMapPainter::DrawTrack(const RouteMap& map) {
  const float s = scale_;
  for (const RouteMap::Line& line : map.lines) {
    const std::vector<glm::vec2> points = Projected(line.points);
    switch (line.track) {
      case RouteMap::Track::Other:
        DrawDashed(points, 2.5f * s, 6 * s, kOther);
        break;
      case RouteMap::Track::Siding:
        DrawLine(points, 7 * s, kInk);
        DrawLine(points, 3.5f * s, kSiding);
        break;
      case RouteMap::Track::Main: {
        // The dark line goes under the coloured one; 11 against 6.5 points leaves an edge of 2.25
        // on either side.
        DrawLine(points, 11 * s, kInk);
        // Where the train stands splits the line into what is driven and what lies ahead.
        const glm::vec2 train = map.cars.empty() ? points.front() : ToScreen(map.cars.front());
        size_t split = 0;
        float best = 1e30f;
        // Finds the line's point nearest the locomotive on the screen; a tie keeps the earlier
        // one. With no cars that is the first point, so `driven` holds one point, draws nothing,
        // and the whole line shows as ahead.
        for (size_t i = 0; i < points.size(); ++i) {
          const float d = glm::length(points[i] - train);
          if (d < best) best = d, split = i;
        }
        // The split point goes into both halves, so that no gap opens between the colours.
        const std::vector<glm::vec2> driven(points.begin(), points.begin() + split + 1);
        const std::vector<glm::vec2> ahead(points.begin() + split, points.end());
        DrawLine(driven, 6.5f * s, kDriven);
        DrawLine(ahead, 6.5f * s, kBlue);
        break;
      }
    }
  }
}

void RouteMapPainter::Station(glm::vec2 at, glm::vec2 dir) {
  Bar(at, dir, 30 * scale_, 18 * scale_, kInk);
  Bar(at, dir, 25 * scale_, 13 * scale_, kPaper);
  Bar(at, dir, 25 * scale_, 3 * scale_, kBlue);
}

void RouteMapPainter::Lamp(glm::vec2 at, glm::vec4 color) {
  Disc(at, 7.5f * scale_, kInk);
  Disc(at, 5 * scale_, color);
}

void RouteMapPainter::Junction(glm::vec2 at, glm::vec2 dir, glm::vec4 color) {
  auto diamond = [&](float size, glm::vec4 fill) {
    Quad(at + dir * size, at + Perpendicular(dir) * size, at - dir * size,
         at - Perpendicular(dir) * size, fill);
  };
  diamond(9 * scale_, kInk);
  diamond(6 * scale_, color);
}

void RouteMapPainter::DrawMarker(const RouteMap::Marker& marker) {
  const float s = scale_;
  const glm::vec2 at = ToScreen(marker.at);
  const glm::vec2 dir = ScreenAlong(marker.at, marker.along);
  // Labels and signals stand on the side of the line toward the top of the screen.
  glm::vec2 side = Perpendicular(dir);
  // Perpendicular may point either way depending on how the track runs; a positive y is down the
  // screen, so it is turned round.
  if (side.y > 0) side = -side;
  switch (marker.mark) {
    case RouteMap::Mark::Station: {
      Station(at, dir);
      const int size = static_cast<int>(17 * s);
      const glm::vec2 label = at + side * (30 * s);
      // Centres the text by estimate, taking a character as 0.56 of the size wide: ten characters
      // at size 17 shift it left by 47.6 pixels.
      painter_.Caption(marker.label,
                       label - glm::vec2(marker.label.size() * size * 0.28f, size * 0.5f), size,
                       kPaper);
      break;
    }
    case RouteMap::Mark::Signal: {
      const glm::vec2 head = at + side * (17 * s);
      Bar((at + head) * 0.5f, side, 17 * s, 2.5f * s, kInk);
      Lamp(head, marker.color);
      break;
    }
    case RouteMap::Mark::Junction: {
      Junction(at, dir, marker.thrown ? kRed : kAmber);
      break;
    }
    case RouteMap::Mark::Crossing: {
      const glm::vec2 across = Perpendicular(dir);
      Bar(at, across, 34 * s, 8 * s, kInk);
      Bar(at, across, 32 * s, 5 * s, kRoad);
      Bar(at, across, 30 * s, 1.2f * s, kPaper);
      break;
    }
    case RouteMap::Mark::Buffer:
      Bar(at, Perpendicular(dir), 18 * s, 7 * s, kInk);
      Bar(at, Perpendicular(dir), 15 * s, 4 * s, kRed);
      break;
    case RouteMap::Mark::Tunnel: {
      // The length is in metres and goes through ToScreen, so a tunnel grows with the map's scale
      // while its width stays fixed in points.
      const glm::vec3 half = marker.along * (marker.length / 2);
      const glm::vec2 a = ToScreen(marker.at - half), b = ToScreen(marker.at + half);
      const glm::vec2 along = Unit(b - a);
      Bar((a + b) * 0.5f, along, glm::length(b - a), 20 * s, kHill);
      DrawDashed({a, b}, 4 * s, 5 * s, kPaper);
      for (glm::vec2 portal : {a, b}) Bar(portal, along, 4 * s, 22 * s, kInk);
      break;
    }
  }
}

void RouteMapPainter::DrawTrain(const RouteMap& map) {
  if (map.cars.empty()) return;
  const float s = scale_;
  std::vector<glm::vec2> cars;
  for (const glm::vec3& car : map.cars) cars.push_back(ToScreen(car));
  // A train of one car gives no line here; the pin below still marks it.
  DrawLine(cars, 9 * s, kPaper);
  DrawLine(cars, 5 * s, kRed);
  // The pin over the locomotive, its point the way the train faces.
  const glm::vec2 at = cars.front();
  const glm::vec2 dir = ScreenAlong(map.cars.front(), map.heading);
  Disc(at, 15 * s, kInk);
  Disc(at, 12.5f * s, kPaper);
  Disc(at, 10 * s, kRed);
  const glm::vec2 across = Perpendicular(dir);
  // The base corners lie about 13.9 points from the centre, inside the 15 point disc, so the tip
  // joins it without a gap.
  ui_.Triangle(at + dir * (22 * s), at + dir * (12 * s) + across * (7 * s),
               at + dir * (12 * s) - across * (7 * s), kInk);
  ui_.Triangle(at + dir * (6 * s), at - dir * (4 * s) + across * (5 * s),
               at - dir * (4 * s) - across * (5 * s), kPaper);
}

// Shows each symbol as if the track ran left to right, so the bars that lie across it stand
// upright.
void RouteMapPainter::Sample(RouteMap::Mark mark, glm::vec2 at) {
  const float s = scale_;
  const glm::vec2 right{1, 0};
  switch (mark) {
    case RouteMap::Mark::Station:
      Station(at, right);
      break;
    case RouteMap::Mark::Signal:
      Lamp(at, kRed);
      break;
    case RouteMap::Mark::Junction:
      Junction(at, right, kAmber);
      break;
    case RouteMap::Mark::Crossing:
      Bar(at, {0, 1}, 24 * s, 7 * s, kRoad);
      Bar(at, {0, 1}, 22 * s, 1.2f * s, kPaper);
      break;
    case RouteMap::Mark::Buffer:
      Bar(at, {0, 1}, 16 * s, 6 * s, kRed);
      break;
    case RouteMap::Mark::Tunnel:
      Bar(at, right, 26 * s, 16 * s, kHill);
      DrawDashed({at - right * (13 * s), at + right * (13 * s)}, 3.5f * s, 4 * s, kPaper);
      break;
  }
}

void RouteMapPainter::DrawLegend(const RouteMap& map) {
  const float s = scale_;
  struct Entry {
    const char* text;
    bool train;
    RouteMap::Mark mark;
  };
  static const Entry kEntries[] = {
      {"Train", true, RouteMap::Mark::Station},      {"Station", false, RouteMap::Mark::Station},
      {"Signal", false, RouteMap::Mark::Signal},     {"Junction", false, RouteMap::Mark::Junction},
      {"Crossing", false, RouteMap::Mark::Crossing}, {"Tunnel", false, RouteMap::Mark::Tunnel},
      {"Dead end", false, RouteMap::Mark::Buffer}};
  const int size = static_cast<int>(17 * s);
  const float entryWidth = 132 * s;
  // The panel widens with the table: seven entries make 132 * 7 + 20 = 944 points.
  const float width = entryWidth * std::size(kEntries) + 20 * s;
  // At 720 high the panel spans 658 to 708, below the 630 where Framing ends the map.
  const glm::vec2 min{(pixels_.x - width) / 2, pixels_.y - (kLegendHeight + 12) * s};
  const glm::vec2 max{min.x + width, min.y + kLegendHeight * s};
  ui_.Rect(min, max, kPanel);
  const float middle = (min.y + max.y) / 2;
  for (size_t k = 0; k < std::size(kEntries); ++k) {
    const glm::vec2 at{min.x + 10 * s + entryWidth * k + 22 * s, middle};
    if (kEntries[k].train) {
      Disc(at, 11 * s, kPaper);
      Disc(at, 8.5f * s, kRed);
    } else {
      Sample(kEntries[k].mark, at);
    }
    painter_.Caption(kEntries[k].text, {at.x + 22 * s, middle - size * 0.6f}, size, kPaper);
  }
  if (!map.title.empty()) {
    const int titleSize = static_cast<int>(26 * s);
    // Sits inside the top band that Framing keeps clear of the track.
    painter_.Caption(map.title, {kMargin * s, 36 * s}, titleSize, kPaper);
  }
}

}  // namespace ts
