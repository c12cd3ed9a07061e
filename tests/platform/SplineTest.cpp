/*
 * Lays short tracks in a running engine and compares what a spline answers with figures worked out
 * from its control points: lengths, positions, tangents, and the same poses found from a hint.
 * Tracks come either from MakeSpline, which hangs control points under a spline's object, or from
 * scene text given to LoadTrack. A spline builds itself once, at the first question or at start,
 * so its fields and points must be set before either. Log lines are counted too, since each bad
 * input must be reported exactly once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "SplineTestScene.h"
#include "platform/core/Registry.h"
#include "platform/spline/SplineMetadata.h"

namespace ts {
namespace {

using Points = std::vector<glm::vec3>;

// Metadata as the game hangs it on a control point.
class TestJunction : public SplineMetadata {
 public:
  // The default is true, so the scene test's false can only have come from the scene data.
  bool UseJunction = true;
  static void Describe(ClassBuilder<TestJunction>& c) {
    c.inherit<SplineMetadata>().TS_FIELDS(TestJunction, UseJunction);
  }
};

// Adds a metadata class to the running engine, so that scene text can name it like any built-in
// component.
class SplineTest : public SplineTestScene {
 protected:
  void SetUp() override {
    // The base goes first: it registers the engine's own components, starts the engine and loads
    // the empty scene. The class below then needs registering before a test loads scene text that
    // names it.
    SplineTestScene::SetUp();
    Registry::Global().Register<TestJunction>("SplineTestJunction");
  }
};

// Adds up the straight gaps between neighbouring points: (0,0,0), (0,0,50), (50,0,50) gives 50 +
// 50 = 100. Fewer than two points give 0. The gap from the last point back to the first is not
// counted, so the sum suits open tracks only.
double ChordSum(const Points& points) {
  double sum = 0;
  for (size_t i = 1; i < points.size(); ++i) sum += glm::length(points[i] - points[i - 1]);
  return sum;
}

TEST_F(SplineTest, StraightRunsMeasureTheirTrueLengthEverywhere) {
  struct Case {
    const char* what;
    Points points;
  };
  // Unevenly spaced points are where a uniform curve overshoots and comes back.
  const Case cases[] = {
      {"two points", {{0, 0, 0}, {0, 0, 100}}},
      {"uneven spacing", {{0, 0, 0}, {0, 0, 1}, {0, 0, 100}, {0, 0, 101}}},
      {"slanted, off the origin", {{10, 5, -3}, {40, 25, 57}, {100, 65, 177}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case's text also names the spline's object. Nothing is built yet; the length asked for
    // below is the first question.
    Spline* spline = MakeSpline(c.what, c.points);
    const double total = ChordSum(c.points);
    // The tolerance grows with the track, a thousandth of a unit per hundred: the slanted case is
    // 70 + 140 = 210 long and may be off by 0.0021.
    const double tolerance = 1e-3 * total / 100;
    EXPECT_NEAR(spline->length(), total, tolerance);
    // One direction serves the whole track because the points of each case lie on one line. The
    // slanted steps (30,20,60) and (60,40,120) both point along (3,2,6)/7.
    const glm::vec3 start = c.points.front(), way = glm::normalize(c.points.back() - start);
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_NEAR(Point(spline, int(i))->distance(), glm::length(c.points[i] - start), tolerance);
      EXPECT_EQ(Point(spline, int(i))->index(), int(i));
    }
    // The fractions reach into unequal stretches: with the uneven points, 0.3 and 0.5 of 101 fall
    // in the long middle one and 0.999 gives 100.899, inside the last stretch of length 1.
    for (double d : {0.0, total * 0.3, total * 0.5, total * 0.999, total}) {
      EXPECT_TRUE(Near(spline->PositionAt(d), start + way * float(d), 1e-3f)) << "at " << d;
      EXPECT_TRUE(Near(spline->TangentAt(d), way, 1e-4f)) << "at " << d;
    }
    // Beyond the ends an open spline stays at its ends.
    EXPECT_TRUE(Near(spline->PositionAt(-5), start, 1e-4f));
    EXPECT_TRUE(Near(spline->PositionAt(total + 50), c.points.back(), 1e-3f));
  }
}

TEST_F(SplineTest, CurvesPassThroughEveryControlPointSmoothly) {
  struct Case {
    const char* what;
    Points points;
  };
  const Case cases[] = {
      {"right-angle bend", {{0, 0, 0}, {0, 0, 50}, {50, 0, 50}}},
      {"s-bend over a hill", {{0, 0, 0}, {10, 2, 30}, {-10, 4, 60}, {0, 0, 90}, {0, 0, 120}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Spline* spline = MakeSpline(c.what, c.points);
    // Any path through the points in order is at least as long as the chords between them.
    EXPECT_GE(spline->length(), ChordSum(c.points));
    // The upper bound catches loops and wide overshoots that the lower one lets through: the
    // right-angle bend must measure between 100 and 115.
    EXPECT_LE(spline->length(), ChordSum(c.points) * 1.15);
    // Starts below zero so that the first point, at distance 0, passes the strict comparison.
    // Distances must then rise at every point, which holds because no case here doubles a point.
    double previous = -1;
    for (SplineControlPoint* p : spline->controlPoints()) {
      EXPECT_GT(p->distance(), previous);
      previous = p->distance();
      EXPECT_TRUE(Near(spline->PositionAt(p->distance()), p->position(), 1e-3f));
    }
    // Each short step along the curve turns the tangent only a little: no kinks at the points.
    for (double d = 0.5; d < spline->length(); d += 0.5) {
      // A dot product of 0.99 between unit tangents is a turn of about 8 degrees, the most allowed
      // over half a unit of track.
      EXPECT_GT(glm::dot(spline->TangentAt(d - 0.5), spline->TangentAt(d)), 0.99f) << "at " << d;
      // Distance has to mean length along the curve, so equal steps in d must move equally far, in
      // tight bends as well as on gentle ones.
      EXPECT_NEAR(glm::length(spline->PositionAt(d) - spline->PositionAt(d - 0.5)), 0.5, 1e-3);
    }
  }
  // The bend is symmetric, so at its corner the track runs diagonally.
  Spline* bend = MakeSpline("bend", cases[0].points);
  const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 0, 1));
  EXPECT_TRUE(Near(bend->TangentAt(Point(bend, 1)->distance()), diagonal, 1e-3f));
  // At its open ends the curve runs along the first and last chords, not already partway into the
  // turn.
  EXPECT_TRUE(Near(bend->TangentAt(0), {0, 0, 1}, 1e-3f));
  EXPECT_TRUE(Near(bend->TangentAt(bend->length()), {1, 0, 0}, 1e-3f));
}

TEST_F(SplineTest, ClosedRingMeasuresItsCircumferenceAndWraps) {
  constexpr float kRadius = 50;
  constexpr int kCount = 16;
  Points ring;
  for (int i = 0; i < kCount; ++i) {
    const float angle = 2 * float(M_PI) * i / kCount;
    // Angle 0 lies on +z and the ring runs towards +x, so the tangent at the start is (1,0,0), and
    // point 4, a quarter of the way round, is at (50,0,0).
    ring.push_back({kRadius * std::sin(angle), 0, kRadius * std::cos(angle)});
  }
  Spline* spline = MakeSpline("Ring", ring, true);
  const double circumference = 2 * M_PI * kRadius;
  // The circumference is about 314.16, so the length may be off by about 0.31. That includes the
  // closing stretch, which has no control point at its far end.
  EXPECT_NEAR(spline->length(), circumference, circumference * 1e-3);
  EXPECT_DOUBLE_EQ(Point(spline, 0)->distance(), 0);
  EXPECT_NEAR(Point(spline, 4)->distance(), circumference / 4, 0.5);
  for (double d = 0; d < spline->length(); d += 7.3) {
    const glm::vec3 p = spline->PositionAt(d);
    EXPECT_NEAR(glm::length(p), kRadius, 0.05) << "at " << d;
    // On a circle about the origin the tangent is at right angles to the radius, so their dot
    // product is zero.
    EXPECT_NEAR(glm::dot(spline->TangentAt(d), p / kRadius), 0, 0.01) << "at " << d;
  }
  // A ring has no ends to stop at: 10 past the full length is 10 from the start, and -10 is 10
  // short of the full length.
  EXPECT_TRUE(Near(spline->PositionAt(spline->length() + 10), spline->PositionAt(10), 1e-3f));
  EXPECT_TRUE(Near(spline->PositionAt(-10), spline->PositionAt(spline->length() - 10), 1e-3f));
  // The closing stretch from the last point back to the first is as smooth as the rest.
  EXPECT_TRUE(Near(spline->TangentAt(0), {1, 0, 0}, 1e-3f));
}

// A pose asked with a hint (as a controller asks every frame) is the position and tangent of the
// whole search, to the bit, whatever the hint: carried along forward and back, stale after a jump,
// or nonsense; on an open track with a stretch of no length (a doubled point) and on a ring.
TEST_F(SplineTest, APoseFoundFromAnyHintIsWhatTheWholeSearchFinds) {
  // Bytes are compared because == would call a NaN different from itself and -0.0 the same as 0.0.
  const auto same = [](glm::vec3 a, glm::vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  const struct {
    const char* what;
    Points points;
    bool closed;
  } tracks[] = {
      {"open, a doubled point",
       {{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {5, 0, 20}, {20, 0, 22}},
       false},
      {"ring", {{0, 0, 0}, {30, 0, 10}, {20, 0, 40}, {-10, 0, 30}}, true},
  };
  for (const auto& track : tracks) {
    SCOPED_TRACE(track.what);
    Spline* spline = MakeSpline(track.what, track.points, track.closed);
    const double length = spline->length();
    // The awkward distances come first: both zeros, before the start, the exact end, past it, and
    // two that are no place on a track. The control points' own distances follow, where one
    // stretch hands over to the next.
    std::vector<double> distances = {0, -0.0, -3, length, length + 4, NAN, INFINITY};
    for (size_t i = 0; i < track.points.size(); ++i)
      distances.push_back(Point(spline, int(i))->distance());
    for (double d = 0; d <= length; d += 0.173)
      distances.push_back(d);  // forward, a sample at a time
    for (double d = length; d >= 0; d -= 0.61) distances.push_back(d);  // back again
    for (double d = 0; d <= length; d += 9.7) distances.push_back(d);   // jumps
    // Lives across all the distances, so each search starts from where the previous one ended, as
    // it would from frame to frame.
    size_t carried = 0;
    for (double d : distances) {
      const glm::vec3 position = spline->PositionAt(d), tangent = spline->TangentAt(d);
      // Coming up to it from just before and from just after, as a train does.
      size_t fromBefore = 0, fromAfter = 0;
      spline->PoseAt(d - 0.3, fromBefore);
      spline->PoseAt(d + 0.3, fromAfter);
      // The list holds copies, so nothing done to hint in the loop reaches carried. It moves on
      // only through the call after the loop.
      for (size_t hint : {carried, fromBefore, fromAfter, size_t{0}, size_t{1}, size_t{37},
                          size_t{1} << 20, Spline::kNoHint}) {
        const Spline::Pose pose = spline->PoseAt(d, hint);
        EXPECT_TRUE(same(pose.position, position)) << "at " << d << " from hint " << hint;
        EXPECT_TRUE(same(pose.tangent, tangent)) << "at " << d << " from hint " << hint;
      }
      spline->PoseAt(d, carried);
    }
  }
}

TEST_F(SplineTest, FewerThanTwoPointsMakeAnEmptySplineAndOneLogLine) {
  const Points cases[] = {{}, {{3, 0, 4}}};
  for (const Points& points : cases) {
    SCOPED_TRACE(points.size());
    // Cleared for each case, so that the count of one below belongs to this spline alone.
    Log::Clear();
    Spline* spline = MakeSpline("Stub", points);
    // The repeated builds must not repeat the log line.
    spline->Build();
    spline->Build();
    EXPECT_TRUE(spline->initialized());
    EXPECT_EQ(spline->controlPoints().size(), points.size());
    EXPECT_EQ(spline->length(), 0);
    EXPECT_EQ(spline->ClampDistance(12), 0);
    const glm::vec3 where = points.empty() ? glm::vec3(0) : points[0];
    // With a tolerance of 0 the position has to match exactly: the lone point, or the origin when
    // there is none.
    EXPECT_TRUE(Near(spline->PositionAt(12), where, 0));
    // Even without a track the tangent has unit length, so a caller can still use it as a
    // direction.
    EXPECT_NEAR(glm::length(spline->TangentAt(12)), 1, 1e-6);
    // The text stops at "control point", so it matches with or without a plural ending.
    EXPECT_EQ(Logged("\"Stub\" has " + std::to_string(points.size()) + " control point"), 1);

    // A train put on it stays where it is and hears nothing.
    SplineController* car = MakeController(spline, 10);
    int heard = 0;
    car->onControlPointReached.Add(this, [&](ControlPointReachedArgs&) { ++heard; });
    car->onEndReached.Add(this, [&](SplineController&) { ++heard; });
    Frames(10);
    EXPECT_EQ(car->absolutePosition(), 0);
    EXPECT_EQ(car->relativePosition(), 0);
    EXPECT_EQ(heard, 0);
    GameObject::Destroy(spline->gameObject());
    GameObject::Destroy(car->gameObject());
    Frames(1);
  }
}

TEST_F(SplineTest, BuildsOnTheFirstQuestionOrAtStartAndOnlyOnce) {
  Spline* asked = MakeSpline("Asked", {{0, 0, 0}, {0, 0, 10}});
  Spline* waiting = MakeSpline("Waiting", {{0, 0, 0}, {0, 0, 10}});
  EXPECT_FALSE(asked->initialized());
  // Point asks for controlPoints(), so looking up the point is already a question that makes the
  // spline build.
  EXPECT_EQ(Point(asked, 1)->distance(), 10);
  EXPECT_TRUE(asked->initialized());
  EXPECT_FALSE(waiting->initialized());
  // Nobody has asked the second spline anything; running a frame starts it, and that alone must
  // build it.
  Frames(1);
  EXPECT_TRUE(waiting->initialized());

  // Built once: a point added afterwards is not taken in.
  Make("Late", asked->gameObject())->AddComponent<SplineControlPoint>();
  asked->Build();
  EXPECT_EQ(asked->controlPoints().size(), 2u);
  EXPECT_EQ(asked->length(), 10);
}

TEST_F(SplineTest, SceneDataGivesFieldsConnectionsInOrderAndMetadata) {
  // MainLine's connections name objects that come later in the text, and list Spur before Branch
  // although Branch comes first in the scene. Signal sits between two control points to show that
  // it takes no index.
  ASSERT_TRUE(LoadTrack(R"({"objects": [{"name": "Levels", "children": [
    {"name": "MainLine", "components": [{"class": "Spline", "closed": false, "sampleStep": 0.25}],
     "children": [
      {"name": "CP0", "transform": {"position": [0, 0, 0]}, "components": [{"class": "SplineControlPoint"}]},
      {"name": "CP1", "transform": {"position": [0, 0, 20]}, "components": [
        {"class": "SplineControlPoint", "connections": ["Levels/Spur/CP0", "Levels/Branch/CP0"]},
        {"class": "SplineTestJunction", "UseJunction": false}]},
      {"name": "Signal"},
      {"name": "CP2", "transform": {"position": [0, 0, 40]}, "components": [{"class": "SplineControlPoint"}]}
    ]},
    {"name": "Branch", "components": [{"class": "Spline", "closed": true}], "children": [
      {"name": "CP0", "transform": {"position": [0, 0, 20]}, "components": [{"class": "SplineControlPoint"}]},
      {"name": "CP1", "transform": {"position": [20, 0, 40]}, "components": [{"class": "SplineControlPoint"}]},
      {"name": "CP2", "transform": {"position": [20, 0, 0]}, "components": [{"class": "SplineControlPoint"}]}
    ]},
    {"name": "Spur", "components": [{"class": "Spline"}], "children": [
      {"name": "CP0", "transform": {"position": [0, 0, 20]}, "components": [{"class": "SplineControlPoint"}]},
      {"name": "CP1", "transform": {"position": [-5, 0, 30]}, "components": [{"class": "SplineControlPoint"}]}
    ]}
  ]}]})"));
  // Fetched after the load, because the track scene has taken the place of the empty one.
  Scene* scene = engine_->scenes().activeScene();
  auto* main = scene->FindPath("Levels/MainLine")->GetComponent<Spline>();
  auto* branch = scene->FindPath("Levels/Branch")->GetComponent<Spline>();
  auto* spur = scene->FindPath("Levels/Spur")->GetComponent<Spline>();
  EXPECT_FALSE(main->closed);
  EXPECT_EQ(main->sampleStep, 0.25f);
  EXPECT_TRUE(branch->closed);

  // The object without a control point is no part of the track.
  ASSERT_EQ(main->controlPoints().size(), 3u);
  // CP2 is the fourth child but has index 2, as Signal is skipped.
  EXPECT_EQ(Point(main, 2)->gameObject()->name(), "CP2");
  EXPECT_EQ(Point(main, 2)->distance(), 40);
  SplineControlPoint* junction = Point(main, 1);
  EXPECT_EQ(junction->connections,
            (std::vector<SplineControlPoint*>{Point(spur, 0), Point(branch, 0)}));
  EXPECT_EQ(junction->spline(), main);
  EXPECT_EQ(junction->connections[1]->spline(), branch);

  auto* md = junction->GetMetadata<TestJunction>();
  ASSERT_NE(md, nullptr);
  EXPECT_FALSE(md->UseJunction);
  EXPECT_EQ(md->controlPoint(), junction);
  // Asking for the base class finds the derived metadata as well.
  EXPECT_EQ(junction->GetMetadata<SplineMetadata>(), md);
  // The component count is taken before and after, to show that asking for missing metadata does
  // not add any.
  const size_t before = Point(main, 0)->gameObject()->components().size();
  EXPECT_EQ(Point(main, 0)->GetMetadata<TestJunction>(), nullptr);
  EXPECT_EQ(Point(main, 0)->gameObject()->components().size(), before);
}

TEST_F(SplineTest, BadTrackDataIsRefusedWithWhereAndWhat) {
  struct Case {
    const char* components;
    const char* message;
  };
  // Each text becomes the component list of CP1, the second child of the first object, hence
  // /objects/0/children/1 in the messages. In the second case the first connection is good, so the
  // error must point at index 1.
  const Case cases[] = {
      {R"([{"class": "SplineControlPoint", "connections": ["Line/CP9"]}])",
       "/objects/0/children/1/components/0/connections/0: no object at \"Line/CP9\""},
      {R"([{"class": "SplineControlPoint", "connections": ["Line/CP0", "Line"]}])",
       "/objects/0/children/1/components/0/connections/1: object \"Line\" has no "
       "SplineControlPoint"},
      {R"([{"class": "SplineControlPoint", "connections": "Line/CP0"}])",
       "/objects/0/children/1/components/0/connections: expected an array"},
      {R"([{"class": "SplineControlPoint", "connection": []}])",
       "/objects/0/children/1/components/0/connection: SplineControlPoint has no field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    Log::Clear();
    const std::string scene = std::string(R"({"objects": [{"name": "Line",
      "components": [{"class": "Spline", "closed": false}], "children": [
      {"name": "CP0", "components": [{"class": "SplineControlPoint"}]},
      {"name": "CP1", "transform": {"position": [0, 0, 5]}, "components": )") +
                              c.components + "}]}]}";
    EXPECT_FALSE(LoadTrack(scene));
    EXPECT_EQ(Logged(c.message), 1);
    // A refused load leaves the scene from SetUp active, also for the cases that follow.
    EXPECT_EQ(engine_->scenes().activeScene()->name(), "Empty");
  }
}

TEST_F(SplineTest, TooFineASampleStepFallsBackToTheDefaultAndSaysSo) {
  Spline* spline = MakeSpline("Fine", {{0, 0, 0}, {0, 0, 30}, {30, 0, 30}});
  Spline* reference = MakeSpline("Reference", {{0, 0, 0}, {0, 0, 30}, {30, 0, 30}});
  // Set before the length is asked for, since a spline that is already built would not take it in.
  // The reference has the same points and keeps the default step, so equal lengths show that the
  // default was used.
  spline->sampleStep = 0;
  EXPECT_DOUBLE_EQ(spline->length(), reference->length());
  EXPECT_EQ(Logged("\"Fine\": sampleStep 0"), 1);
}

}  // namespace
}  // namespace ts
