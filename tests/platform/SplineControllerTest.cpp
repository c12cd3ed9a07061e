/*
 * Runs cars along splines in a live engine, frame by frame, and checks where they get to, which
 * way they face and what their listeners are told. A test lays track, makes a controller, sets its
 * fields and then calls Frames; the first frame starts the controller, so start settings such as
 * initialPosition must be in place before it. Listen appends to heard, while FollowJunctions moves
 * the car onto a branch and appends to followed; looping tests that use these lists clear them for
 * each case. Commanded speed goes through one static event shared by the controllers, so its
 * listener count is checked too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SplineTestScene.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace ts {
namespace {

using Strings = std::vector<std::string>;
using Points = std::vector<glm::vec3>;

// A third of a second is the longest frame the clock gives; long frames are where a controller
// passes several control points at once.
constexpr float kLongStep = 1.0f / 3.0f;

// Writes down what a controller tells its listeners: "Spline/CPn" for a control point reached,
// "end Spline" for an end reached.
class SplineControllerTest : public SplineTestScene {
 protected:
  // Both listeners read the spline's name at the moment they are called. Call Listen before adding
  // a handler that changes the spline, or the end of "First" could be written down as "end Next".
  void Listen(SplineController* car) {
    car->onControlPointReached.Add(this, [this](ControlPointReachedArgs& a) {
      heard.push_back(a.spline->gameObject()->name() + "/" + a.controlPoint->gameObject()->name());
    });
    car->onEndReached.Add(this, [this](SplineController& c) {
      heard.push_back("end " + c.spline->gameObject()->name());
    });
  }

  // Takes the branch at every control point that has one, as the game's junctions do.
  void FollowJunctions(SplineController* car) {
    // The key differs from the one Listen uses, so the two subscriptions on one car can be told
    // apart.
    car->onControlPointReached.Add(&followed, [this](ControlPointReachedArgs& a) {
      if (a.controlPoint->connections.empty()) return;
      // Follow changes the arguments in place: from here on a.spline is the branch and
      // a.relativePosition the place on it, 0 at its start or 1 at its end. That is why they are
      // recorded and passed on only after this call.
      a.Follow(a.controlPoint->connections.front());
      followed.push_back({a.spline, a.relativePosition});
      // The spline goes first because a relative position is a share of the current spline's
      // length. SetSpline alone keeps the distance run, so a car 20 m along the main line would
      // land 20 m down the branch instead of at the junction.
      a.controller->SetSpline(a.spline);
      a.controller->SetRelativePosition(a.relativePosition);
    });
  }

  // Joins one way only: the point on `from` learns of the point on `to`, not the reverse. Asking
  // for controlPoints() collects the points, so both splines must have theirs laid before this.
  static void Join(Spline* from, int fromIndex, Spline* to, int toIndex) {
    from->controlPoints().at(fromIndex)->connections.push_back(to->controlPoints().at(toIndex));
  }

  // What Follow answered, copied at once because the car has run on by the time the test looks.
  struct Followed {
    Spline* spline;
    double relativePosition;
  };

  Strings heard;
  std::vector<Followed> followed;
};

// Points every ten metres along +z.
Points Straight(int points) {
  // n points span (n - 1) * 10 metres, so Straight(6) ends at z = 50 and Straight(11) at z = 100.
  Points line;
  for (int i = 0; i < points; ++i) line.push_back({0, 0, 10.0f * i});
  return line;
}

TEST_F(SplineControllerTest, RunsSpeedTimesGameTimeAndCarriesItsObject) {
  struct Case {
    float speed;
    float timeScale;
    float initial;
    double after;  // distance after one second of real time
  };
  // The expected distance is initial + speed * timeScale * 1 s: 50 - 10 * 1 = 40 for the reversing
  // car, 10 * 0.5 = 5 at half time. The list ends with a time scale of 1, so the slowed clock is
  // not what the loop leaves behind.
  const Case cases[] = {
      {10, 1, 0, 10}, {10, 0, 0, 0}, {10, 0.5f, 0, 5}, {-10, 1, 50, 40}, {25, 1, 30, 55}};
  // Laid 3 m off the axis, so a car that counted its distance but never moved its object would
  // fail the position check. The length of 100 m makes the relative position simply distance /
  // 100.
  Spline* line = MakeSpline("Line", {{3, 0, 0}, {3, 0, 100}});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", time scale " << c.timeScale);
    Time::SetTimeScale(c.timeScale);
    SplineController* car = MakeController(line, c.speed);
    car->initialPosition = c.initial;
    // Sixty frames of the default 1/60 s step make the one second of real time that the cases
    // count on.
    Frames(60);
    // A time scale of 0 holds the car still but does not stop it, so it must still count as
    // playing.
    EXPECT_TRUE(car->playing());
    EXPECT_NEAR(car->absolutePosition(), c.after, 1e-3);
    EXPECT_NEAR(car->relativePosition(), c.after / 100, 1e-5);
    EXPECT_TRUE(Near(car->transform()->position(), {3, 0, float(c.after)}, 1e-3f));
    // Reversing does not turn the car round.
    EXPECT_TRUE(Near(car->transform()->forward(), {0, 0, 1}, 1e-5f));
    GameObject::Destroy(car->gameObject());
  }
}

TEST_F(SplineControllerTest, FacesAlongTheTrackUnlessToldNotTo) {
  Spline* bend = MakeSpline("Bend", {{0, 0, 0}, {0, 0, 50}, {50, 0, 50}});
  SplineController* car = MakeController(bend, 200);
  SplineController* crate = MakeController(bend, 200, "Crate");
  // Set before the first frame, because once the crate has been turned its starting rotation is
  // lost.
  crate->alignRotation = false;
  // Three steps make one second, or 200 m at this speed. The bend is little longer than its two 50
  // m chords, so both run into the end and are held exactly there.
  Frames(3, kLongStep);
  ASSERT_EQ(car->absolutePosition(), bend->length());
  EXPECT_TRUE(Near(car->transform()->forward(), {1, 0, 0}, 1e-3f));
  EXPECT_TRUE(Near(car->transform()->up(), {0, 1, 0}, 1e-3f));
  // Placing takes effect at once, with no frame in between. At the corner the track comes in along
  // +z and leaves along +x, hence the diagonal heading.
  car->SetPosition(bend->controlPoints()[1]->distance());
  EXPECT_TRUE(Near(car->transform()->forward(), glm::normalize(glm::vec3(1, 0, 1)), 1e-3f));
  EXPECT_TRUE(Near(crate->transform()->position(), {50, 0, 50}, 1e-3f));
  // The tolerance is zero because the crate's rotation must not be written at all, not even with a
  // nearly equal value.
  EXPECT_TRUE(Near(crate->transform()->forward(), {0, 0, 1}, 0));
}

TEST_F(SplineControllerTest, EveryControlPointPassedIsToldOnceInOrderThenTheEndOnce) {
  struct Case {
    const char* what;
    float speed;
    float step;
    float initial;
    Strings expected;
  };
  // CP0 is left out because the car starts standing on it; a start is not a pass. The backward
  // case leaves out CP5 for the same reason.
  const Strings forward{"Line/CP1", "Line/CP2", "Line/CP3", "Line/CP4", "Line/CP5", "end Line"};
  // In the long-frame case 160 m/s for a third of a second is about 53 m, so five points and the
  // end at 50 m fall into a single update and must still be told in order.
  const Case cases[] = {
      {"many short frames", 10, kStep, 0, forward},
      // 20 m/s for a quarter second lands exactly on each point.
      {"landing exactly on each point", 20, 0.25f, 0, forward},
      {"one long frame past them all", 160, kLongStep, 0, forward},
      {"backward",
       -30,
       kStep,
       50,
       {"Line/CP4", "Line/CP3", "Line/CP2", "Line/CP1", "Line/CP0", "end Line"}},
  };
  Spline* line = MakeSpline("Line", Straight(6));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    SplineController* car = MakeController(line, c.speed);
    car->initialPosition = c.initial;
    Listen(car);
    // Well past the end, so a car standing there could be told again.
    Frames(int(80 / std::abs(c.speed) / c.step), c.step);
    EXPECT_EQ(heard, c.expected);
    // Compared exactly: the overshoot is cut off at the end, so the long frame gives 50 and not
    // 53.3.
    EXPECT_EQ(car->absolutePosition(), c.speed > 0 ? 50 : 0);
    GameObject::Destroy(car->gameObject());
  }
}

TEST_F(SplineControllerTest, ClosedSplineGoesRoundAndNeverEnds) {
  Spline* ring = MakeSpline("Ring", {{0, 0, 0}, {0, 0, 40}, {40, 0, 40}, {40, 0, 0}}, true);
  // The speed is filled in below, since it depends on the length of the finished ring.
  SplineController* car = MakeController(ring, 0);
  Listen(car);
  const double lap = ring->length();
  car->speed = float(lap * 1.6 / (6 * kLongStep));  // 1.6 laps in six frames
  Frames(6, kLongStep);
  // The points lie a quarter lap apart, so 1.6 laps pass the marks at 0.25, 0.5, 0.75, 1, 1.25 and
  // 1.5. CP0 is heard on the way round although the car began there.
  EXPECT_EQ(heard,
            (Strings{"Ring/CP1", "Ring/CP2", "Ring/CP3", "Ring/CP0", "Ring/CP1", "Ring/CP2"}));
  EXPECT_NEAR(car->absolutePosition(), lap * 0.6, 1e-3);
  EXPECT_TRUE(car->playing());

  heard.clear();
  car->speed = float(-lap / (6 * kLongStep));
  Frames(6, kLongStep);  // a lap back, through the start
  // From 0.6 of a lap backward the marks come at 0.5, 0.25, 0 and then, past the start, 0.75. One
  // full lap tells each of the four points once.
  EXPECT_EQ(heard, (Strings{"Ring/CP2", "Ring/CP1", "Ring/CP0", "Ring/CP3"}));
  EXPECT_NEAR(car->absolutePosition(), lap * 0.6, 1e-3);
}

TEST_F(SplineControllerTest, StandardEndHandlerCarriesOnAlongTheJoinedSplineThenStops) {
  // The point the car arrives at on the next spline is not told: the joint is heard as the last
  // point of "First" and not again as a point of "Next".
  struct Case {
    const char* what;
    Points next;
    int joinedAt;
    Strings expected;
  };
  // The next stretch either starts where the first ends, or was laid the other way and ends there.
  const Case cases[] = {
      {"laid the same way",
       {{0, 0, 20}, {0, 0, 60}},
       0,
       {"First/CP1", "end First", "Next/CP1", "end Next"}},
      {"laid the other way",
       {{0, 0, 60}, {0, 0, 20}},
       1,
       {"First/CP1", "end First", "Next/CP0", "end Next"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    Spline* first = MakeSpline("First", {{0, 0, 0}, {0, 0, 20}});
    Spline* next = MakeSpline("Next", c.next);
    Join(first, 1, next, c.joinedAt);
    SplineController* car = MakeController(first, 90);
    Listen(car);
    // Added after Listen, so that "end First" is noted while the car's spline is still the first
    // one.
    car->onEndReached.Add(car, SplineController::StandardEndHandler);

    Frames(1, kLongStep);  // 30 m: the end of the first stretch and 10 m on
    EXPECT_EQ(car->spline, next);
    EXPECT_TRUE(Near(car->transform()->position(), {0, 0, 30}, 1e-3f));
    // On the stretch laid the other way the car's distance runs down towards CP0, yet the car must
    // not be turned round.
    EXPECT_TRUE(Near(car->transform()->forward(), {0, 0, 1}, 1e-5f));
    EXPECT_TRUE(car->playing());

    // 30 m are left and one step covers them; the further steps show that the end is told once.
    // "Next" has no connection at its end, so the handler stops the car there.
    Frames(3, kLongStep);
    EXPECT_EQ(heard, c.expected);
    EXPECT_FALSE(car->playing());
    EXPECT_TRUE(Near(car->transform()->position(), {0, 0, 60}, 1e-3f));
    // Standing at the end, playing again goes nowhere and tells nothing new.
    car->Play();
    Frames(3);
    EXPECT_EQ(heard.size(), c.expected.size());
    for (Spline* s : {first, next}) GameObject::Destroy(s->gameObject());
    GameObject::Destroy(car->gameObject());
    Frames(1);
  }
}

TEST_F(SplineControllerTest, FollowAtAJunctionTakesTheBranchTheWayTheTrainFaces) {
  struct Case {
    const char* what;
    bool branchLaidOutward;  // else it runs toward the junction
    float speed;
    int frames;  // of a long step, until the car is 10 m down the branch
  };
  // A step is 10 m at 30 m/s and 30 m at 90 m/s, so each case runs 30 m: 20 to the junction at
  // Main/CP2 and 10 down the branch.
  const Case cases[] = {
      {"branch laid outward", true, 30, 3},
      {"branch laid toward the junction", false, 30, 3},
      {"one long frame through the junction", true, 90, 1},
  };
  const Points outward{{0, 0, 20}, {10, 0, 35}, {20, 0, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    followed.clear();
    Spline* main = MakeSpline("Main", Straight(5));
    Spline* branch = MakeSpline(
        "Branch", c.branchLaidOutward ? outward : Points(outward.rbegin(), outward.rend()));
    // The joint is whichever branch point lies at (0, 0, 20): the first when laid outward, the
    // last of three when the list is reversed.
    const int joint = c.branchLaidOutward ? 0 : 2;
    Join(main, 2, branch, joint);
    SplineController* car = MakeController(main, c.speed);
    Listen(car);
    FollowJunctions(car);

    Frames(c.frames, kLongStep);
    // Only Main/CP2 has a connection, so the other points passed must leave no entry here.
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_EQ(followed[0].spline, branch);
    EXPECT_DOUBLE_EQ(followed[0].relativePosition, c.branchLaidOutward ? 0.0 : 1.0);
    EXPECT_EQ(car->spline, branch);
    // A branch laid toward the junction is entered at its far end, so 10 m down it means 10 m less
    // than its length.
    const double down = c.branchLaidOutward ? 10 : branch->length() - 10;
    EXPECT_NEAR(car->absolutePosition(), down, 1e-3);
    EXPECT_TRUE(Near(car->transform()->position(), branch->PositionAt(down), 1e-4f));
    EXPECT_GT(car->transform()->position().x, 1.0f);
    // The car faces the way it runs, whichever way the branch was laid.
    EXPECT_GT(glm::dot(car->transform()->forward(), glm::normalize(glm::vec3(1, 0, 1))), 0.9f);

    Frames(10, kLongStep);
    const std::string far = c.branchLaidOutward ? "Branch/CP2" : "Branch/CP0";
    EXPECT_EQ(heard, (Strings{"Main/CP1", "Main/CP2", "Branch/CP1", far, "end Branch"}));
    EXPECT_TRUE(Near(car->transform()->position(), {20, 0, 50}, 1e-3f));
    for (Spline* s : {main, branch}) GameObject::Destroy(s->gameObject());
    GameObject::Destroy(car->gameObject());
    Frames(1);
  }
}

TEST_F(SplineControllerTest, CommandedSpeedReachesEnabledPlayerControllersOnly) {
  Spline* line = MakeSpline("Line", Straight(2));
  SplineController* loco = MakeController(line, 5, "Loco");
  SplineController* wagon = MakeController(line, 5, "Wagon");
  SplineController* parked = MakeController(line, 5, "Parked");
  loco->gameObject()->SetTag("Player");
  parked->gameObject()->SetTag("Player");
  parked->SetEnabled(false);
  // Controllers subscribe when enabled, whatever their tag, and need no frame for it. Loco and
  // wagon make the two here; the tag matters only when a speed is commanded, which is why the
  // wagon listens but keeps its 5.
  EXPECT_EQ(SplineController::speedChangeEvent.Count(), 2);

  SplineController::speedChangeEvent.Invoke(12);
  EXPECT_EQ(loco->speed, 12);
  EXPECT_EQ(wagon->speed, 5);
  EXPECT_EQ(parked->speed, 5);

  // Switching off and on twice, and then through the object's active flag, would raise the count
  // above 2 if a subscription were left behind or added double.
  for (int i = 0; i < 2; ++i) {
    loco->SetEnabled(false);
    EXPECT_FALSE(SplineController::speedChangeEvent.Contains(loco));
    loco->SetEnabled(true);
  }
  loco->gameObject()->SetActive(false);
  loco->gameObject()->SetActive(true);
  EXPECT_EQ(SplineController::speedChangeEvent.Count(), 2);

  parked->SetEnabled(true);
  SplineController::speedChangeEvent.Invoke(-3);
  EXPECT_EQ(loco->speed, -3);
  EXPECT_EQ(parked->speed, -3);
  EXPECT_EQ(wagon->speed, 5);
}

TEST_F(SplineControllerTest, CommandedSpeedListenersGoWithTheirEngine) {
  Spline* line = MakeSpline("Line", Straight(2));
  MakeController(line, 5);
  ASSERT_EQ(SplineController::speedChangeEvent.Count(), 1);
  // The event is static and so outlives an engine. Making another engine empties it, even while
  // the fixture's own engine still exists, so a command cannot reach controllers from before.
  Engine fresh(data_.str());
  EXPECT_EQ(SplineController::speedChangeEvent.Count(), 0);
}

TEST_F(SplineControllerTest, StartsWhereToldAndPlaysWhenAsked) {
  Spline* line = MakeSpline("Line", Straight(11));
  SplineController* car = MakeController(line, 10);
  SplineController* held = MakeController(line, 10, "Held");
  held->playOnStart = false;
  held->initialPosition = 40;
  // Unlike the plain field set on `held`, which counts from the first frame, this call also moves
  // the car straight away.
  car->SetInitialPosition(25);
  // Placed before its first frame, so the train looks right at once.
  EXPECT_TRUE(Near(car->transform()->position(), {0, 0, 25}, 1e-4f));
  EXPECT_EQ(car->absolutePosition(), 25);

  // Half a second at 10 m/s: the car goes from 25 to 30, while `held` is placed at 40 but does not
  // run.
  Frames(30);
  EXPECT_NEAR(car->absolutePosition(), 30, 1e-3);
  EXPECT_FALSE(held->playing());
  EXPECT_TRUE(Near(held->transform()->position(), {0, 0, 40}, 1e-4f));

  // Called by name through the registry, so this also checks that Play and, further down, Stop are
  // registered as operations.
  Registry::Global().Find("SplineController")->FindOp("Play")->call(*held, {});
  car->SetPosition(70);  // while playing: from here on
  EXPECT_TRUE(Near(car->transform()->position(), {0, 0, 70}, 1e-4f));
  Frames(30);
  EXPECT_NEAR(held->absolutePosition(), 45, 1e-3);
  EXPECT_NEAR(car->absolutePosition(), 75, 1e-3);

  Registry::Global().Find("SplineController")->FindOp("Stop")->call(*car, {});
  Frames(30);
  EXPECT_FALSE(car->playing());
  EXPECT_NEAR(car->absolutePosition(), 75, 1e-3);
}

TEST_F(SplineControllerTest, PlacingByCodeTellsNoListener) {
  Spline* line = MakeSpline("Line", Straight(11));
  SplineController* car = MakeController(line, 0);
  Listen(car);
  Frames(1);
  // Warp moves by a distance relative to where the car is, 35 - 5 = 30, and is held within the
  // track's 0 to 100 m. It jumps over CP1 to CP3 here, and heard must stay empty.
  car->Warp(35);
  EXPECT_EQ(car->absolutePosition(), 35);
  EXPECT_TRUE(Near(car->transform()->position(), {0, 0, 35}, 1e-4f));
  car->Warp(-5);
  EXPECT_EQ(car->absolutePosition(), 30);
  car->Warp(1000);
  EXPECT_EQ(car->absolutePosition(), 100);
  car->SetRelativePosition(0.25);
  EXPECT_EQ(car->absolutePosition(), 25);
  car->SetPosition(-4);
  EXPECT_EQ(car->absolutePosition(), 0);
  EXPECT_EQ(heard, Strings{});
}

TEST_F(SplineControllerTest, SetSplineKeepsTheDistanceRun) {
  Spline* line = MakeSpline("Line", Straight(11));
  Spline* siding = MakeSpline("Siding", {{5, 0, 0}, {5, 0, 20}});
  Spline* bend = MakeSpline("Bend", {{-5, 0, 0}, {-5, 0, 60}, {-65, 0, 60}});
  SplineController* car = MakeController(line, 0);
  Frames(1);
  car->SetPosition(30);
  car->SetSpline(bend);
  EXPECT_EQ(car->spline, bend);
  EXPECT_EQ(car->absolutePosition(), 30);
  EXPECT_TRUE(Near(car->transform()->position(), bend->PositionAt(30), 1e-4f));
  // The siding is only 20 m long, so the 30 m run are cut to its end. Setting the same spline
  // again must change nothing.
  car->SetSpline(siding);
  EXPECT_EQ(car->absolutePosition(), 20);
  EXPECT_TRUE(Near(car->transform()->position(), {5, 0, 20}, 1e-4f));
  car->SetSpline(siding);
  EXPECT_EQ(car->absolutePosition(), 20);
  // Without a spline the distance is kept, but the relative position is 0 because there is no
  // length to divide by.
  car->SetSpline(nullptr);
  Frames(2);  // with no spline it stays put, and says nothing
  EXPECT_EQ(car->absolutePosition(), 20);
  EXPECT_EQ(car->relativePosition(), 0);
}

TEST_F(SplineControllerTest, SceneDataSetsEveryField) {
  ASSERT_TRUE(LoadTrack(R"({"objects": [
    {"name": "Line", "components": [{"class": "Spline"}], "children": [
      {"name": "CP0", "transform": {"position": [0, 0, 0]}, "components": [{"class": "SplineControlPoint"}]},
      {"name": "CP1", "transform": {"position": [0, 0, 100]}, "components": [{"class": "SplineControlPoint"}]}
    ]},
    {"name": "Train", "tag": "Player", "transform": {"rotation": [0, 90, 0]}, "components": [
      {"class": "SplineController", "spline": "Line", "speed": 6, "playOnStart": false,
       "initialPosition": 15, "alignRotation": false}
    ]}
  ]})"));
  auto* car = engine_->scenes().activeScene()->FindPath("Train")->GetComponent<SplineController>();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->spline->gameObject()->name(), "Line");
  EXPECT_EQ(car->speed, 6);
  // The frame starts the controller, which puts it at initialPosition even though playOnStart is
  // false.
  Frames(1);
  EXPECT_FALSE(car->playing());
  EXPECT_EQ(car->absolutePosition(), 15);
  // A turn of 90 degrees about y takes +z to +x. The track runs along +z, so this heading survives
  // only if alignRotation was read as false.
  EXPECT_TRUE(Near(car->transform()->forward(), {1, 0, 0}, 1e-5f));
  EXPECT_EQ(SplineController::speedChangeEvent.Count(), 1);
}

}  // namespace
}  // namespace ts
