/*
 * Runs a waypoint mover in a real engine, on a scene written to a temporary folder, and checks
 * where the object stands after a known number of frames. The scene ties two waypoints to
 * operations of a small recording component, so arrivals show up as names in a shared static list
 * that is emptied before each test. Tests change the mover's public fields, start a run, step
 * frames and then compare position, current point and recorded calls. The last test writes faulty
 * scenes and checks the refusal and the logged reason.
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
#include "platform/motion/WaypointMover.h"
#include "platform/motion/WaypointPath.h"
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Notes which waypoint operations ran, and can stop its mover from inside an event.
class Walker : public Component {
 public:
  // Static, so a test can read it without holding the component. It outlives each engine, which is
  // why SetUp has to clear it.
  static std::vector<std::string> calls;
  bool stopOnSeat = false;
  void Seat() {
    // The call is noted before the mover is stopped, so the record is there even when the handler
    // ends the run.
    calls.push_back("Seat");
    if (stopOnSeat) GetComponent<WaypointMover>()->Stop();
  }
  void Outside() { calls.push_back("Outside"); }
  static void Describe(ClassBuilder<Walker>& c) {
    // The scene's events name operations by these strings, so Seat and Outside must be listed here
    // for the scene's calls to find them.
    c.TS_FIELDS(Walker, stopOnSeat).TS_OPS(Walker, Seat, Outside);
  }
};
std::vector<std::string> Walker::calls;

// A path of three waypoints 2 m apart along +z, and a walker standing at its first one.
constexpr const char* kScene = R"({"objects": [
  {"name": "Path", "components": [{"class": "WaypointPath"}], "children": [
    {"name": "W0", "transform": {"position": [0, 0, 0]}},
    {"name": "W1", "transform": {"position": [0, 0, 2]}},
    {"name": "W2", "transform": {"position": [0, 0, 4]}}]},
  {"name": "Empty", "components": [{"class": "WaypointPath"}]},
  {"name": "Walker", "components": [
    {"class": "WaypointMover", "path": "Path", "speed": 2, "events": [
      {"index": 2, "calls": [{"op": "Seat", "target": "Walker"}]},
      {"index": 0, "calls": [{"op": "Outside", "target": "Walker"}]}]},
    {"class": "WaypointMoverTestWalker"}]}
]})";

class WaypointMoverTest : public EngineFixture {
 protected:
  // At a quarter of a second a frame, and the scene's speed of 2, a frame covers 0.5 m and four
  // frames cover the 2 m between neighbouring waypoints.
  WaypointMoverTest() : EngineFixture(0.25f) {}

  void SetUp() override {
    RegisterEngineComponents();
    // The scene names this class, so it has to be registered before LoadNow builds the objects.
    Registry::Global().Register<Walker>("WaypointMoverTestWalker");
    Walker::calls.clear();
    fs::create_directories(data_.path() / "scenes");
    data_.WriteScene("Walk", kScene);
    StartEngine(data_.str());
    ASSERT_TRUE(engine_->scenes().LoadNow("Walk"));
    walker_ = GameObject::Find("Walker");
    mover_ = walker_->GetComponent<WaypointMover>();
  }
  float Z() const { return walker_->transform()->position().z; }

  // Destroyed after TearDown has dropped the engine, so the folder is there for as long as the
  // engine runs.
  TempData data_{"waypoints"};
  GameObject* walker_ = nullptr;
  WaypointMover* mover_ = nullptr;
};

TEST_F(WaypointMoverTest, StandsStillUntilStartedThenWalksAtItsSpeedAndStopsAtTheEnd) {
  Frames(4);
  EXPECT_FLOAT_EQ(Z(), 0);
  EXPECT_EQ(mover_->currentPoint, -1);
  mover_->StartMove();
  Frames(4);  // one second at 2 m/s: W0 (where it stands) and on to W1
  EXPECT_NEAR(Z(), 2, 1e-4);
  EXPECT_EQ(mover_->currentPoint, 1);
  // Eight frames would allow 4 m, but 2 m remain, so the walker reaches W2 and the run ends there.
  Frames(8);
  EXPECT_NEAR(Z(), 4, 1e-4);
  EXPECT_FALSE(mover_->moving());
  // The scene lists the event of waypoint 2 first; the calls still come in the order of arrival.
  EXPECT_EQ(Walker::calls, (std::vector<std::string>{"Outside", "Seat"}));
}

TEST_F(WaypointMoverTest, ReverseRunsFromTheLastWaypointAndEventsKeepTheirWaypoint) {
  walker_->transform()->SetPosition({0, 0, 4});
  mover_->reverse = true;
  mover_->StartMove();  // start point 0 of a reversed run is the path's last waypoint
  Frames(1);
  // currentPoint counts along the run while an event's index counts along the path. Here the run's
  // point 0 is path waypoint 2, so Seat is called.
  EXPECT_EQ(mover_->currentPoint, 0);
  EXPECT_EQ(Walker::calls, (std::vector<std::string>{"Seat"}));
  Frames(8);
  EXPECT_NEAR(Z(), 0, 1e-4);
  EXPECT_EQ(mover_->currentPoint, 2);
  EXPECT_EQ(Walker::calls, (std::vector<std::string>{"Seat", "Outside"}));
}

TEST_F(WaypointMoverTest, StartPointsOutsideThePathAreClampedOntoIt) {
  struct Case {
    int startPoint;
    float expectedZ;  // where it walks first
  };
  for (const Case c : {Case{-1, 0}, Case{1, 2}, Case{7, 4}}) {
    SCOPED_TRACE(c.startPoint);
    // Between W1 at 2 and W2 at 4, so the sign of the first step shows the direction: down for
    // start points -1 and 1, up for 7, which is clamped to W2.
    walker_->transform()->SetPosition({0, 0, 3});
    mover_->startPoint = c.startPoint;
    mover_->StartMove();
    // A millisecond at 2 m/s is a 0.002 m step, too short to arrive and turn towards another
    // waypoint.
    engine_->Frame(0.001f);
    const float toward = Z() - 3;
    // The product is positive when both differences have the same sign. For start point 7 it is
    // about 0.002 * 1; standing still would give 0 and fail.
    EXPECT_GT(toward * (c.expectedZ - 3), 0) << "heads the wrong way";
    mover_->Stop();
  }
}

TEST_F(WaypointMoverTest, AnEventHandlerThatStopsTheMoverEndsTheRunThere) {
  walker_->GetComponent<Walker>()->stopOnSeat = true;
  // One frame now allows 25 m, more than the 4 m path, so Seat is called and stops the mover
  // within a single frame.
  mover_->speed = 100;
  mover_->StartMove();
  Frames(1);
  EXPECT_FALSE(mover_->moving());
  EXPECT_EQ(mover_->currentPoint, 2);
  EXPECT_NEAR(Z(), 4, 1e-4);
}

TEST_F(WaypointMoverTest, DisabledMoverAndAMissingOrEmptyPathStandStill) {
  mover_->StartMove();
  mover_->SetEnabled(false);
  Frames(4);
  EXPECT_FLOAT_EQ(Z(), 0);
  // The run was held, not ended: enabling the mover is enough for it to walk on without another
  // StartMove.
  mover_->SetEnabled(true);
  Frames(1);
  EXPECT_GT(Z(), 0);
  // Starting a run switches a disabled mover on again.
  mover_->SetEnabled(false);
  const float parked = Z();
  mover_->StartMove();
  EXPECT_TRUE(mover_->enabled());
  Frames(1);
  EXPECT_NE(Z(), parked);

  for (WaypointPath* path : {static_cast<WaypointPath*>(nullptr),
                             GameObject::Find("Empty")->GetComponent<WaypointPath>()}) {
    // The run from the step before is still going, so it is ended before the path is swapped. The
    // loop tries no path first, then a path without waypoints.
    mover_->Stop();
    mover_->path = path;
    const float before = Z();
    mover_->StartMove();
    EXPECT_FALSE(mover_->moving());
    Frames(2);
    EXPECT_FLOAT_EQ(Z(), before);
  }
}

TEST_F(WaypointMoverTest, FacesTheWayItWalks) {
  walker_->transform()->SetPosition({0, 0, 4});
  mover_->reverse = true;
  mover_->StartMove();
  Frames(2);
  const glm::vec3 forward = walker_->transform()->forward();
  EXPECT_NEAR(forward.z, -1, 1e-4);
  EXPECT_NEAR(forward.y, 0, 1e-4);
}

TEST_F(WaypointMoverTest, SceneEventsWithBadDataAreRefused) {
  struct Case {
    const char* events;
    const char* message;
  };
  const Case cases[] = {
      {R"([{"index": -1, "calls": []}])",
       "/objects/0/components/0/events/0/index: a waypoint index is 0 or more"},
      {R"([{"calls": []}])", "/objects/0/components/0/events/0: a waypoint event needs \"index\""},
      {R"([{"index": 0, "call": []}])",
       "/objects/0/components/0/events/0/call: unknown key \"call\""},
      {R"([{"index": 0, "calls": [{"op": "Nope", "target": "Mover"}]}])",
       "has no operation \"Nope\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    // The stream is a temporary that closes at the end of the statement, so the whole file is on
    // disk before LoadNow reads it. Each case overwrites the last.
    std::ofstream(data_.path() / "scenes" / "Bad.json")
        << R"({"objects": [{"name": "Mover", "components": [{"class": "WaypointMover", "events": )"
        << c.events << "}]}]}";
    EXPECT_FALSE(engine_->scenes().LoadNow("Bad"));
    // Stops the test here if nothing was logged, since back() on an empty list is undefined.
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_NE(Log::Lines().back().find(c.message), std::string::npos) << Log::Lines().back();
  }
}

}  // namespace
}  // namespace ts
