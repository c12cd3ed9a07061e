/*
 * Drives a car round a small square block in a running engine and checks when it moves on, stops,
 * loops, holds still and calls its scene events. The tests share one scene, written to a temporary
 * data folder; they advance time in 0.02 s frames and then read the mover, the agent and the car's
 * position. The mover is under way once the scene has loaded, so the tests need no starting call.
 * Scene events reach Lane by operation name and land in a static list.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/motion/NavWaypointMover.h"
#include "platform/motion/NavigationAgent.h"
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Notes the waypoints at which the scene's events reached it.
class Lane : public Component {
 public:
  // Static, so it outlives the scene that filled it; SetUp has to empty it or one test would see
  // another's corners.
  static std::vector<std::string> calls;
  void Corner(int which) { calls.push_back("corner" + std::to_string(which)); }
  static void Describe(ClassBuilder<Lane>& c) { c.TS_OPS(Lane, Corner); }
};
std::vector<std::string> Lane::calls;

// A square block of 40 m sides; the car starts at its first corner facing the second.
constexpr const char* kScene = R"({"objects": [
  {"name": "Block", "components": [{"class": "WaypointPath"}], "children": [
    {"name": "C0", "transform": {"position": [0, 0, 0]}},
    {"name": "C1", "transform": {"position": [0, 0, 40]}},
    {"name": "C2", "transform": {"position": [40, 0, 40]}},
    {"name": "C3", "transform": {"position": [40, 0, 0]}}]},
  {"name": "Car", "components": [
    {"class": "NavigationAgent", "speed": 10, "acceleration": 20, "angularSpeed": 360},
    {"class": "NavWaypointMover", "path": "Block", "events": [
      {"index": 1, "calls": [{"op": "Corner", "target": "Car", "arg": 1}]},
      {"index": 3, "calls": [{"op": "Corner", "target": "Car", "arg": 3}]}]},
    {"class": "NavWaypointMoverTestLane"}]}
]})";

class NavWaypointMoverTest : public EngineFixture {
 protected:
  void SetUp() override {
    // Classes are registered before the scene loads, because kScene refers to them by name.
    RegisterEngineComponents();
    Registry::Global().Register<Lane>("NavWaypointMoverTestLane");
    Lane::calls.clear();
    fs::create_directories(data_.path() / "scenes");
    data_.WriteScene("Block", kScene);
    StartEngine(data_.str());
    ASSERT_TRUE(engine_->scenes().LoadNow("Block"));
    car_ = GameObject::Find("Car");
    mover_ = car_->GetComponent<NavWaypointMover>();
    agent_ = car_->GetComponent<NavigationAgent>();
  }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50); ++i) engine_->Frame(0.02f);
  }

  TempData data_{"nav"};
  GameObject* car_ = nullptr;
  NavWaypointMover* mover_ = nullptr;
  NavigationAgent* agent_ = nullptr;
};

TEST_F(NavWaypointMoverTest, DrivesRoundTheBlockCornerByCornerAndStopsAfterTheLast) {
  Seconds(6);  // 40 m at 10 m/s, after a short run-up
  EXPECT_EQ(mover_->currentPoint, 1);
  EXPECT_EQ(Lane::calls, std::vector<std::string>{"corner1"});
  // Three sides make 120 m, about 12 s of driving, so 16 s in all leave time to arrive and stop.
  // The scene has no event at index 2, hence no "corner2".
  Seconds(10);
  EXPECT_EQ(mover_->currentPoint, 3);
  EXPECT_EQ(Lane::calls, (std::vector<std::string>{"corner1", "corner3"}));
  EXPECT_FALSE(mover_->moving());
  const glm::vec3 end = car_->transform()->position();
  EXPECT_NEAR(end.x, 40, 2.5);
  EXPECT_NEAR(end.z, 0, 2.5);
  Seconds(2);
  EXPECT_NEAR(agent_->currentSpeed(), 0, 1e-4);
}

TEST_F(NavWaypointMoverTest, ChangedSpeedSlowsTheCarAndZeroHoldsItUntilRaised) {
  Seconds(1);
  mover_->ChangeSpeed(0);
  Seconds(1);
  EXPECT_FLOAT_EQ(agent_->currentSpeed(), 0);
  const glm::vec3 held = car_->transform()->position();
  Seconds(3);
  EXPECT_EQ(car_->transform()->position(), held);
  // At 20 m/s² the car needs 0.5 s and 2.5 m to reach 10 m/s, then covers 5 m more: about 7.5 m,
  // clear of the 5 m asked.
  mover_->ChangeSpeed(10);
  Seconds(1);
  EXPECT_GT(car_->transform()->position().z, held.z + 5);
}

TEST_F(NavWaypointMoverTest, ACarToldToStopEveryOtherFrameBrakesHardAndBarelyCreeps) {
  Seconds(1);
  // This takes off up to 20 m/s in one 0.02 s frame, so every stop is immediate. Each pull-away
  // gains only 0.4 m/s; fifty of them at 0.02 s give about 0.4 m.
  agent_->deceleration = 1000;
  const glm::vec3 from = car_->transform()->position();
  for (int frame = 0; frame < 100; ++frame) {
    mover_->ChangeSpeed(frame % 2 == 0 ? 0.0f : 10.0f);
    engine_->Frame(0.02f);
  }
  // It pulls away for one frame in two: a crawl of a fifth of a metre per second.
  EXPECT_LT(glm::distance(car_->transform()->position(), from), 0.5f);
}

TEST_F(NavWaypointMoverTest, LoopingCarComesRoundToItsFirstCornerAgain) {
  mover_->loop = true;
  // A lap is 160 m, so 20 s bring the car past the start and on to C1 again: corner1, corner3,
  // corner1.
  Seconds(20);
  EXPECT_TRUE(mover_->moving());
  EXPECT_GE(Lane::calls.size(), 3u);
  EXPECT_EQ(Lane::calls[2], "corner1");
}

TEST_F(NavWaypointMoverTest, WithoutAPathOrAgentTheRequestIsIgnored) {
  // The mover is already running after the load, so it is stopped first; otherwise moving() would
  // not show whether StartMove was ignored.
  mover_->Stop();
  mover_->path = nullptr;
  mover_->StartMove();
  EXPECT_FALSE(mover_->moving());
  Seconds(1);
  EXPECT_FLOAT_EQ(agent_->currentSpeed(), 0);
}

}  // namespace
}  // namespace ts
