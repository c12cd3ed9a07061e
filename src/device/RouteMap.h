// What the map view shows of the level being driven, in world metres seen from above (x and z):
// the track as lines, the places a driver looks out for as marks, and the train where it is.
// The game fills one while its map is open (app/RouteMapReader); RouteMapPainter draws it.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace ts {

struct RouteMap {
  enum class Track { Main, Siding, Other };
  struct Line {
    Track track = Track::Main;
    std::vector<glm::vec3> points;  // along the spline, a few metres apart
  };

  enum class Mark { Station, Signal, Junction, Crossing, Buffer, Tunnel };
  struct Marker {
    Mark mark = Mark::Station;
    glm::vec3 at{0.0f};
    // Along the track there (unit, level): a station's platform and a buffer lie across it.
    glm::vec3 along{0, 0, 1};
    // A signal: the lamp lit (its colour); a junction: set for the branch.
    glm::vec4 color{1.0f};
    bool thrown = false;
    // A tunnel: its length along `along`.
    float length = 0;
    std::string label;
  };

  std::vector<Line> lines;
  std::vector<Marker> markers;
  // The train's cars, the locomotive first, and the way it faces.
  std::vector<glm::vec3> cars;
  glm::vec3 heading{0, 0, 1};
  // How far along the main line the train is, 0..1: the part behind it is drawn as driven.
  float driven = 0;
  std::string title;

  bool empty() const { return lines.empty(); }
  void Clear() { *this = RouteMap{}; }
};

}  // namespace ts
