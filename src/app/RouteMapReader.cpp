/*
 * Read empties the output, finds the level through the player's train, then fills the map in four
 * steps. The lines have to be sampled first, since markers, junctions and the train's progress are
 * all measured against the main line's points already stored in the map. That measure is the index
 * of the nearest sample seen from above, which gives a marker its direction, the stations their
 * order and the train the share of the line it has driven.
 */
#include "app/RouteMapReader.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "gameplay/MDJunctionControl.h"
#include "gameplay/MapManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/TrainCarManager.h"
#include "gameplay/TrainManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Shape.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineControlPoint.h"
#include "platform/spline/SplineController.h"

namespace ts {

namespace {

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Flattens a direction to the ground plane and makes it unit length. A vertical or zero vector has
// no heading left, so it gives +Z instead of dividing by almost zero.
glm::vec3 Level(glm::vec3 v) {
  v.y = 0;
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0, 0, 1);
}

// The point of `line` nearest to `at` seen from above.
size_t Nearest(const std::vector<glm::vec3>& line, glm::vec3 at) {
  // An empty line also gives 0, so callers must check the size before indexing. On a tie the
  // earlier point wins, and squared distances are enough for comparing.
  size_t best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i < line.size(); ++i) {
    const glm::vec2 d{line[i].x - at.x, line[i].z - at.z};
    const float distance = glm::dot(d, d);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

// The way the line runs at its point `i`.
glm::vec3 AlongAt(const std::vector<glm::vec3>& line, size_t i) {
  if (line.size() < 2) return {0, 0, 1};
  // Takes the neighbours on both sides, or the point itself where the line ends: with 5 points, i
  // = 0 uses 0 and 1, i = 2 uses 1 and 3, and i = 4 uses 3 and 4.
  const size_t a = i == 0 ? 0 : i - 1, b = std::min(line.size() - 1, i + 1);
  return Level(line[b] - line[a]);
}

std::vector<glm::vec3> Sample(const Spline& spline) {
  std::vector<glm::vec3> points;
  const double length = spline.length();
  // Rounding down keeps the spacing even and at least kStep on longer splines: 100 m gives 12
  // steps, so 13 points about 8.3 m apart. A spline shorter than kStep still gets one step, hence
  // its two ends.
  const int steps = std::max(1, static_cast<int>(length / RouteMapReader::kStep));
  for (int k = 0; k <= steps; ++k) points.push_back(spline.PositionAt(length * k / steps));
  return points;
}

// The colour of the lamp a signal head shows now; dark when none is lit.
glm::vec4 LitLamp(const GameObject& head) {
  // The order decides when several lamps are active: Stop wins over Ready, and Ready over Go. An
  // active lamp without a Shape is passed over.
  for (const char* lamp : {"Stop", "Ready", "Go"}) {
    const GameObject* child = head.FindChild(lamp);
    if (child == nullptr || !child->activeSelf()) continue;
    if (const Shape* shape = child->GetComponent<Shape>()) return shape->color;
  }
  return {0.15f, 0.15f, 0.15f, 1};
}

// The pointer leads into the map's own lines, so it holds only while they are left unchanged. It
// is null when no main line was added.
const std::vector<glm::vec3>* MainPoints(const RouteMap& map) {
  for (const RouteMap::Line& line : map.lines) {
    if (line.track == RouteMap::Track::Main) return &line.points;
  }
  return nullptr;
}

}  // namespace

// The main camera has to be the very object that its parent's MapManager names as its map camera;
// just sitting under a MapManager is not enough.
bool RouteMapReader::MapOpen() {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return false;
  const GameObject* view = camera->gameObject()->parent();
  const MapManager* map = view != nullptr ? view->GetComponent<MapManager>() : nullptr;
  return map != nullptr && map->mapCamera == camera->gameObject();
}

bool RouteMapReader::Read(RouteMap& out) {
  // Cleared before the first check, so that an early return leaves nothing of the previous read
  // behind.
  out.Clear();
  if (!MapOpen() || PlayerController::instance == nullptr) return false;
  const TrainManager* train =
      PlayerController::instance->gameObject()->GetComponent<TrainManager>();
  if (train == nullptr) return false;
  const int level = train->level();
  if (level < 0 || level >= static_cast<int>(train->Spline.size()) ||
      train->Spline[level] == nullptr)
    return false;
  // The main line's parent stands for the whole level: branches, stations and signals are looked
  // for among its direct children.
  const GameObject& mainLine = *train->Spline[level]->gameObject();
  const GameObject* levelObject = mainLine.parent();
  if (levelObject == nullptr) return false;
  AddLines(*levelObject, mainLine, out);
  AddMarkers(*levelObject, out);
  AddJunctions(mainLine, out);
  AddTrain(*train, out);
  out.title = "Level " + std::to_string(level + 1);
  return !out.empty();
}

void RouteMapReader::AddLines(const GameObject& level, const GameObject& mainLine, RouteMap& out) {
  for (int i = 0; i < level.childCount(); ++i) {
    const GameObject* child = level.child(i);
    const Spline* spline = child->GetComponent<Spline>();
    // This holds for the main line too. If it is inactive the map gets no main track, and
    // AddMarkers then adds nothing.
    if (spline == nullptr || !child->activeInHierarchy()) continue;
    RouteMap::Line line;
    // The branches the junctions lead into are the driver's to avoid; any other track (the
    // freight's loop) is only scenery.
    line.track = child == &mainLine                    ? RouteMap::Track::Main
                 : StartsWith(child->name(), "Branch") ? RouteMap::Track::Siding
                                                       : RouteMap::Track::Other;
    line.points = Sample(*spline);
    // The main line first: what is drawn later lies over it.
    if (line.track == RouteMap::Track::Main) {
      out.lines.insert(out.lines.begin(), std::move(line));
    } else {
      out.lines.push_back(std::move(line));
    }
  }
}

void RouteMapReader::AddMarkers(const GameObject& level, RouteMap& out) {
  const std::vector<glm::vec3>* main = MainPoints(out);
  if (main == nullptr) return;
  auto along = [main](glm::vec3 at) { return AlongAt(*main, Nearest(*main, at)); };
  std::vector<RouteMap::Marker> stations;
  for (int i = 0; i < level.childCount(); ++i) {
    const GameObject* child = level.child(i);
    const std::string& name = child->name();
    RouteMap::Marker marker;
    marker.at = child->transform()->position();
    // Tested before the active check below, which would drop a sleeping station.
    if (child->CompareTag("park")) {
      // The second station's stop zone wakes only after the first stop: it is shown all along.
      marker.mark = RouteMap::Mark::Station;
      marker.along = along(marker.at);
      stations.push_back(marker);
      continue;
    }
    if (!child->activeInHierarchy()) continue;
    if (StartsWith(name, "RailSignal")) {
      marker.mark = RouteMap::Mark::Signal;
      marker.color = LitLamp(*child);
    } else if (StartsWith(name, "Crossing")) {
      const GameObject* lights = child->FindChild("Lights");
      if (lights == nullptr) continue;
      marker.mark = RouteMap::Mark::Crossing;
      marker.at = lights->transform()->position();
    } else if (name.size() >= 6 && name.substr(name.size() - 6) == "Buffer") {
      // The name must end in "Buffer", so "EndBuffer" matches and "Buffer2" does not. The length
      // test comes first because a shorter name would make the unsigned start position wrap round
      // and substr throw.
      marker.mark = RouteMap::Mark::Buffer;
    } else if (StartsWith(name, "Tunnel")) {
      const GameObject* wall = child->FindChild("WallL");
      const Shape* shape = wall != nullptr ? wall->GetComponent<Shape>() : nullptr;
      if (shape == nullptr) continue;
      marker.mark = RouteMap::Mark::Tunnel;
      marker.length = shape->size.z;
      // A tunnel points the way its own object faces, so it is stored here and skips the main
      // line's direction set at the end of the loop.
      marker.along = Level(child->transform()->forward());
      out.markers.push_back(marker);
      continue;
    } else {
      continue;
    }
    marker.along = along(marker.at);
    out.markers.push_back(marker);
  }
  // Named in the order the train meets them.
  std::sort(stations.begin(), stations.end(), [main](const auto& a, const auto& b) {
    return Nearest(*main, a.at) < Nearest(*main, b.at);
  });
  // Numbered only after sorting, so index 0 becomes "Station 1" whatever its place among the
  // level's children. Stations therefore follow all the other markers from this step.
  for (size_t k = 0; k < stations.size(); ++k) {
    stations[k].label = "Station " + std::to_string(k + 1);
    out.markers.push_back(stations[k]);
  }
}

void RouteMapReader::AddJunctions(const GameObject& mainLine, RouteMap& out) {
  const std::vector<glm::vec3>* main = MainPoints(out);
  for (const SplineControlPoint* point :
       mainLine.GetComponentsInChildren<SplineControlPoint>(true)) {
    const MDJunctionControl* junction = point->GetMetadata<MDJunctionControl>();
    if (junction == nullptr) continue;
    RouteMap::Marker marker;
    marker.mark = RouteMap::Mark::Junction;
    marker.at = point->position();
    marker.thrown = junction->UseJunction;
    // Without a main line the junction is still added, just with its direction left as the marker
    // began.
    if (main != nullptr) marker.along = AlongAt(*main, Nearest(*main, marker.at));
    out.markers.push_back(marker);
  }
}

void RouteMapReader::AddTrain(const TrainManager& train, RouteMap& out) {
  for (const TrainCarManager* car : train.Cars()) {
    if (car != nullptr && car->Waggon != nullptr)
      out.cars.push_back(car->Waggon->gameObject()->transform()->position());
  }
  if (out.cars.empty()) return;
  const TrainCarManager* loco = train.Cars().front();
  out.heading = Level(loco->Waggon->gameObject()->transform()->forward());
  if (const std::vector<glm::vec3>* main = MainPoints(out); main != nullptr && main->size() > 1) {
    // The share of the line behind the first car, from 0 to 1: nearest point 25 of 101 gives 25 /
    // 100 = 0.25. The size check above keeps the divisor from being zero.
    out.driven = static_cast<float>(Nearest(*main, out.cars.front())) / (main->size() - 1);
  }
}

}  // namespace ts
