// What the map view shows of the driving scene as it ships: nothing until the map is open, then
// the level's own line, branches, stations in the order the train meets them, signals in the
// colour they show, junctions, crossings, tunnels, buffers and the train where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../gameplay/GameplayFixture.h"
#include "app/RouteMapReader.h"
#include "gameplay/MDJunctionControl.h"
#include "gameplay/MapManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/Prefs.h"

namespace ts {
namespace {

class RouteMapReaderTest : public GameplayFixture {
 protected:
  void Drive(int level) {
    Prefs::SetInt("levelno", level);
    Prefs::SetInt("vehicle", 0);
    StartEngine(TRACKSIDE_SOURCE_DIR "/data");
    ASSERT_TRUE(engine_->scenes().LoadNow("gameplay"));
    Frames(10, 0.05f);
  }
  MapManager* Map() {
    GameObject* view = GameObject::Find("MapView");
    return view != nullptr ? view->GetComponent<MapManager>() : nullptr;
  }
  static int Count(const RouteMap& map, RouteMap::Mark mark) {
    return static_cast<int>(std::count_if(map.markers.begin(), map.markers.end(),
                                          [mark](const auto& m) { return m.mark == mark; }));
  }
  static int Count(const RouteMap& map, RouteMap::Track track) {
    return static_cast<int>(std::count_if(map.lines.begin(), map.lines.end(),
                                          [track](const auto& l) { return l.track == track; }));
  }
};

TEST_F(RouteMapReaderTest, ShowsNothingUntilTheMapOpensAndAfterItCloses) {
  Drive(0);
  RouteMap map;
  map.title = "left over";
  EXPECT_FALSE(RouteMapReader::Read(map));
  EXPECT_TRUE(map.empty());
  EXPECT_TRUE(map.title.empty());
  ASSERT_NE(Map(), nullptr);
  Map()->zoom();
  EXPECT_TRUE(RouteMapReader::MapOpen());
  EXPECT_TRUE(RouteMapReader::Read(map));
  Map()->Cancle();
  EXPECT_FALSE(RouteMapReader::Read(map));
  EXPECT_TRUE(map.empty());
}

TEST_F(RouteMapReaderTest, EachLevelShowsItsOwnLineAndWhatStandsOnIt) {
  struct Case {
    int level;
    int sidings, signals, junctions, crossings, tunnels, buffers;
  };
  // Level 1 opens as every level does; level 7 brings a tunnel; level 11 the second signal,
  // the second crossing and the trap junction with its own branch and buffer.
  for (const Case& c :
       {Case{0, 1, 1, 1, 1, 0, 2}, Case{6, 1, 1, 1, 1, 1, 2}, Case{10, 2, 2, 2, 2, 1, 3}}) {
    SCOPED_TRACE(c.level + 1);
    Drive(c.level);
    Map()->zoom();
    RouteMap map;
    ASSERT_TRUE(RouteMapReader::Read(map));
    EXPECT_EQ(map.title, "Level " + std::to_string(c.level + 1));
    ASSERT_FALSE(map.lines.empty());
    EXPECT_EQ(map.lines.front().track, RouteMap::Track::Main);
    EXPECT_EQ(Count(map, RouteMap::Track::Main), 1);
    EXPECT_EQ(Count(map, RouteMap::Track::Siding), c.sidings);
    EXPECT_EQ(Count(map, RouteMap::Track::Other), 1);  // the freight's loop
    EXPECT_EQ(Count(map, RouteMap::Mark::Signal), c.signals);
    EXPECT_EQ(Count(map, RouteMap::Mark::Junction), c.junctions);
    EXPECT_EQ(Count(map, RouteMap::Mark::Crossing), c.crossings);
    EXPECT_EQ(Count(map, RouteMap::Mark::Tunnel), c.tunnels);
    EXPECT_EQ(Count(map, RouteMap::Mark::Buffer), c.buffers);
    // The main line reaches from the depot to past the second station, a point every few metres.
    const std::vector<glm::vec3>& main = map.lines.front().points;
    EXPECT_GT(main.back().z - main.front().z, 1000);
    for (size_t i = 1; i < main.size(); ++i) {
      ASSERT_LE(glm::distance(main[i], main[i - 1]), RouteMapReader::kStep + 0.01);
    }
    // Both stations, the second one shown before it wakes, named in the order they come.
    std::vector<const RouteMap::Marker*> stations;
    for (const auto& m : map.markers) {
      if (m.mark == RouteMap::Mark::Station) stations.push_back(&m);
    }
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[0]->label, "Station 1");
    EXPECT_EQ(stations[1]->label, "Station 2");
    EXPECT_LT(stations[0]->at.z, stations[1]->at.z);
    for (const auto& m : map.markers) {
      if (m.mark == RouteMap::Mark::Junction) {
        EXPECT_FALSE(m.thrown);
      }
      if (m.mark == RouteMap::Mark::Tunnel) {
        EXPECT_GT(m.length, 200);
      }
    }
    // The train stands at the start of its line, facing along it.
    EXPECT_GE(map.cars.size(), 2u);
    EXPECT_NEAR(map.cars.front().z, 150, 15);
    EXPECT_GT(map.heading.z, 0.99f);
    float length = 0;
    for (size_t i = 1; i < main.size(); ++i) length += glm::distance(main[i], main[i - 1]);
    EXPECT_NEAR(map.driven * length, 150, 15);
  }
}

TEST_F(RouteMapReaderTest, SignalsShowTheLampLitAndJunctionsHowTheyAreSet) {
  Drive(0);
  Map()->zoom();
  RouteMap map;
  ASSERT_TRUE(RouteMapReader::Read(map));
  auto first = [&map](RouteMap::Mark mark) {
    return *std::find_if(map.markers.begin(), map.markers.end(),
                         [mark](const auto& m) { return m.mark == mark; });
  };
  const glm::vec4 red = first(RouteMap::Mark::Signal).color;
  EXPECT_GT(red.r, 0.9f);
  EXPECT_LT(red.g, 0.2f);
  GameObject* stop = GameObject::Find("Levels/Level0/RailSignal/Stop");
  GameObject* go = engine_->scenes().activeScene()->FindPath("Levels/Level0/RailSignal/Go");
  ASSERT_NE(stop, nullptr);
  ASSERT_NE(go, nullptr);
  stop->SetActive(false);
  go->SetActive(true);
  GameObject* junction = GameObject::Find("Levels/Level0/MainLine");
  ASSERT_NE(junction, nullptr);
  for (auto* control : junction->GetComponentsInChildren<MDJunctionControl>()) {
    control->UseJunction = true;
  }
  ASSERT_TRUE(RouteMapReader::Read(map));
  const glm::vec4 green = first(RouteMap::Mark::Signal).color;
  EXPECT_GT(green.g, 0.9f);
  EXPECT_LT(green.r, 0.2f);
  EXPECT_TRUE(first(RouteMap::Mark::Junction).thrown);
}

}  // namespace
}  // namespace ts
