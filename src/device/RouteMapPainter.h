// The map view as a route map: the level's world seen from straight above, framed so the whole
// line fits the screen with the line running left to right, faded under a pale wash; over it the
// track drawn bold (the main line in the interface's blue, the part already driven greyed, the
// branches thinner to their buffers), the stations, signals in the colour they show, junctions,
// crossings and tunnels marked, the train as a pin where it stands, and a legend of the marks.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "device/RouteMap.h"
#include "device/SceneRenderer.h"

namespace ts {

class Engine;
class UiPainter;
class UiRenderer;

class RouteMapPainter {
 public:
  // The band along the top kept for the map's hint and its close button, and the margin all
  // round, in points of the 720-high layout.
  static constexpr float kTopBand = 110, kMargin = 40, kLegendHeight = 50;

  RouteMapPainter(UiRenderer& ui, UiPainter& painter) : ui_(ui), painter_(painter) {}

  // The view from straight above that fits every line of `map` on a drawable of `pixels`,
  // world +z to the right, clear of the top band and the legend.
  static CameraPose Framing(const RouteMap& map, glm::ivec2 pixels);

  // The scene drawn by `scene` from the framing, then the map over it: the whole frame but the
  // interface, which is drawn after.
  void Draw(Engine& engine, SceneRenderer& scene, const RouteMap& map, glm::ivec2 pixels);

 private:
  glm::vec2 ToScreen(glm::vec3 world) const;
  void DrawLine(const std::vector<glm::vec2>& points, float width, glm::vec4 color);
  void DrawDashed(const std::vector<glm::vec2>& points, float width, float dash, glm::vec4 color);
  void DrawTrack(const RouteMap& map);
  void DrawMarker(const RouteMap::Marker& marker);
  void DrawTrain(const RouteMap& map);
  void DrawLegend(const RouteMap& map);
  void Disc(glm::vec2 centre, float radius, glm::vec4 color);
  void Quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec4 color);
  // A bar of `length` across the screen direction `dir` (unit), `width` thick, centred on `at`.
  void Bar(glm::vec2 at, glm::vec2 dir, float length, float width, glm::vec4 color);
  glm::vec2 ScreenAlong(glm::vec3 at, glm::vec3 along) const;
  // Screen points of a line, each at least a couple of pixels from the last.
  std::vector<glm::vec2> Projected(const std::vector<glm::vec3>& points) const;
  // The marks' symbols, drawn the same on the map and in its legend.
  void Station(glm::vec2 at, glm::vec2 dir);
  void Lamp(glm::vec2 at, glm::vec4 color);
  void Junction(glm::vec2 at, glm::vec2 dir, glm::vec4 color);
  // The legend's samples, each drawn at `at`.
  void Sample(RouteMap::Mark mark, glm::vec2 at);

  UiRenderer& ui_;
  UiPainter& painter_;
  glm::mat4 viewProjection_{1.0f};
  glm::vec2 pixels_{0};
  float scale_ = 1;
};

}  // namespace ts
