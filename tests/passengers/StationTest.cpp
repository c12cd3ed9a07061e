/*
 * Raises the boarding event by hand, with no train in the scene, and checks which waiting
 * passengers are given a path. The event carries the station object and a list of paths; the
 * station that matches hands them to its passengers in list order. The last test checks that a
 * destroyed station leaves the event.
 */
#include <string>
#include <vector>

#include "../gameplay/GameplayFixture.h"
#include "gameplay/PlayerController.h"
#include "passengers/passangerHan.h"
#include "platform/motion/WaypointMover.h"
#include "platform/motion/WaypointPath.h"

namespace ts {
namespace {

// Two stations, each with its stop volume and two waiting passengers, and two boarding paths.
constexpr const char* kStations = R"({"objects": [
  {"name": "PathA", "components": [{"class": "WaypointPath"}]},
  {"name": "PathB", "components": [{"class": "WaypointPath"}]},
  {"name": "North", "components": [{"class": "passangerHan", "passengers": ["N0", "N1"]}]},
  {"name": "South", "components": [{"class": "passangerHan", "passengers": ["S0", "S1"]}]},
  {"name": "N0", "components": [{"class": "WaypointMover"}]},
  {"name": "N1", "components": [{"class": "WaypointMover"}]},
  {"name": "S0", "components": [{"class": "WaypointMover"}]},
  {"name": "S1", "components": [{"class": "WaypointMover"}]}
]})";

class StationTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    WriteScene("Stations", kStations);
    Start("Stations");
    paths_ = {Get<WaypointPath>("PathA"), Get<WaypointPath>("PathB")};
  }
  // No mover has a path in the scene file, so null means the passenger was left alone. The name
  // must exist, as the result is dereferenced.
  WaypointPath* PathOf(const std::string& passenger) { return Get<WaypointMover>(passenger)->path; }
  std::vector<WaypointPath*> paths_;
};

TEST_F(StationTest, OnlyThePassengersOfTheStationTheTrainStopsAtBoard) {
  PlayerController::boarding.Invoke(GameObject::Find("North"), paths_);
  EXPECT_EQ(PathOf("N0"), paths_[0]);
  EXPECT_EQ(PathOf("N1"), paths_[1]);
  EXPECT_EQ(PathOf("S0"), nullptr);
  EXPECT_EQ(PathOf("S1"), nullptr);
}

TEST_F(StationTest, PassengersBeyondTheTrainsPathsKeepTheirOwn) {
  // Passengers are matched by position in the list passed in: S0 takes its first entry, which is
  // PathB, and nothing is left for S1.
  PlayerController::boarding.Invoke(GameObject::Find("South"), {paths_[1]});
  EXPECT_EQ(PathOf("S0"), paths_[1]);
  EXPECT_EQ(PathOf("S1"), nullptr);
}

TEST_F(StationTest, AStationThatIsGoneNoLongerListens) {
  // The event is static and outlives the station, so the count is compared with its earlier value
  // rather than with a fixed number.
  const int listening = PlayerController::boarding.Count();
  GameObject::Destroy(GameObject::Find("North"));
  Frames(1);
  EXPECT_EQ(PlayerController::boarding.Count(), listening - 1);
}

}  // namespace
}  // namespace ts
