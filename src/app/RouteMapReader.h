// Reads the route map of the level being driven out of the driving scene while its map view is
// open: the level's main line, its branches and the freight loop, its stations, signals (with the
// lamp lit now), junctions (and how they are set), level crossings, buffers and tunnels, and the
// chosen train's cars. It only reads the scene.
#pragma once

#include "device/RouteMap.h"

namespace ts {

class GameObject;
class TrainManager;

class RouteMapReader {
 public:
  // Metres between the points of a line: fine enough for the tightest curve on a full-screen map.
  static constexpr double kStep = 8;

  // True with `out` filled while a map view's camera is the one the game is seen through and a
  // train is on a level; false with `out` cleared otherwise.
  static bool Read(RouteMap& out);
  // Whether the camera the game is seen through now is a map view's.
  static bool MapOpen();

 private:
  static void AddLines(const GameObject& level, const GameObject& mainLine, RouteMap& out);
  static void AddMarkers(const GameObject& level, RouteMap& out);
  static void AddJunctions(const GameObject& mainLine, RouteMap& out);
  static void AddTrain(const TrainManager& train, RouteMap& out);
};

}  // namespace ts
