#include <gtest/gtest.h>

#include <cmath>

#include "DeviceTestScene.h"
#include "device/TrackLayout.h"
#include "platform/core/GameObject.h"
#include "platform/spline/Spline.h"

namespace ts {
namespace {

struct Box {
  glm::vec3 centre;
  glm::vec3 size;  // along the box's own x (across), y (up) and z (along)
  glm::vec3 along;
  glm::vec4 color;
};

// The first three columns of the matrix are the box's axes scaled by its size, so their lengths
// give the size and the fourth column gives the centre. The z column must not be zero, or
// normalizing it gives NaN.
Box Measure(const ShapeInstance& piece) {
  const glm::vec3 x(piece.model[0]), y(piece.model[1]), z(piece.model[2]);
  return {glm::vec3(piece.model[3]),
          {glm::length(x), glm::length(y), glm::length(z)},
          glm::normalize(z),
          piece.color};
}

class TrackLayoutTest : public DeviceTestScene {
 protected:
  // A spline through `points`, laid as track.
  std::vector<Box> Lay(const std::string& points) {
    std::string children;
    for (size_t at = 0, i = 0; at < points.size(); ++i) {
      const size_t end = points.find(';', at);
      const std::string p = points.substr(at, end - at);
      children += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) +
                  R"(", "transform": {"position": [)" + p +
                  R"(]}, "components": [{"class": "SplineControlPoint"}]})";
      at = end == std::string::npos ? points.size() : end + 1;
    }
    EXPECT_TRUE(Load(R"([{"name": "Line", "components": [{"class": "Spline"}], "children": [)" +
                     children + "]}]"));
    const Spline* spline = scene().FindPath("Line")->GetComponent<Spline>();
    TrackPieces pieces;
    TrackLayout::Lay(*spline, pieces);
    std::vector<Box> boxes;
    for (const ShapeInstance& p : pieces.fine) boxes.push_back(Measure(p));
    return boxes;
  }
  // The spline that Lay laid last.
  const Spline& Line() { return *scene().FindPath("Line")->GetComponent<Spline>(); }
  // The pieces of one kind, told apart by their size across the track.
  static std::vector<Box> Across(const std::vector<Box>& boxes, float width) {
    std::vector<Box> found;
    for (const Box& b : boxes) {
      if (std::fabs(b.size.x - width) < 1e-3f) found.push_back(b);
    }
    return found;
  }
};

TEST_F(TrackLayoutTest, AStraightLineGetsBallastSleepersAndTwoRailsAtGauge) {
  const std::vector<Box> boxes = Lay("0, 2, 0; 0, 2, 10");
  const auto ballast = Across(boxes, 3.4f), sleepers = Across(boxes, 2.6f);
  const auto rails = Across(boxes, 0.08f);
  EXPECT_EQ(ballast.size(), 5u);    // 10 m in runs of 2 m
  EXPECT_EQ(rails.size(), 10u);     // two a run
  // 10 / 0.65 is 15.4, and only the 15 whole spacings get a sleeper.
  EXPECT_EQ(sleepers.size(), 15u);  // every 0.65 m
  // No piece may have a width other than these three.
  EXPECT_EQ(ballast.size() + rails.size() + sleepers.size(), boxes.size());
  for (const Box& rail : rails) {
    // The line runs along z at x = 0, so one rail has a negative x and the other a positive one.
    EXPECT_NEAR(std::fabs(rail.centre.x), TrackLayout::kGauge / 2, 1e-3f);
    EXPECT_NEAR(rail.centre.y + rail.size.y / 2, 2.0f + TrackLayout::kRailTop, 1e-3f);
    EXPECT_NEAR(rail.along.z, 1.0f, 1e-4f);
  }
  for (const Box& bed : ballast) {
    EXPECT_GT(bed.centre.y + bed.size.y / 2, 2.0f) << "the bed shows above the ground it lies in";
    EXPECT_LT(bed.centre.y - bed.size.y / 2, 2.0f);
  }
  for (const Box& sleeper : sleepers) {
    EXPECT_NEAR(sleeper.centre.y + sleeper.size.y / 2, 2.0f + TrackLayout::kRailTop - 0.15f, 1e-3f)
        << "the rails stand on the sleepers";
    EXPECT_NEAR(sleeper.centre.x, 0.0f, 1e-3f);
    EXPECT_GT(sleeper.centre.z, 0.0f);
    EXPECT_LT(sleeper.centre.z, 10.0f);
  }
}

TEST_F(TrackLayoutTest, OnACurveTheRailsKeepToEitherSideOfTheLine) {
  // A quarter circle of radius 20 round the origin.
  std::string points;
  // Nine points 11.25 degrees apart, from (20, 0, 0) to (0, 0, 20).
  for (int i = 0; i <= 8; ++i) {
    const double a = 3.14159265358979 / 2 * i / 8;
    points += (i ? "; " : "") + std::to_string(20 * std::cos(a)) + ", 0, " +
              std::to_string(20 * std::sin(a));
  }
  const auto rails = Across(Lay(points), 0.08f);
  // Stops here on too few rails, as the loop below would pass on an empty list.
  ASSERT_GT(rails.size(), 20u);
  const Spline* line = scene().FindPath("Line")->GetComponent<Spline>();
  for (const Box& rail : rails) {
    // The nearest point of the line, found by walking it in centimetres.
    double nearest = 0;
    float best = 1e9f;
    for (double d = 0; d <= line->length(); d += 0.01) {
      const float apart = glm::length(line->PositionAt(d) - rail.centre);
      if (apart < best) best = apart, nearest = d;
    }
    // Height is left out of the distance because the rails sit above the line. For the tolerance,
    // 2 * 2 / (8 * 20) is 0.025, which leaves 1 cm for the sampling and rounding.
    const glm::vec3 offset = rail.centre - line->PositionAt(nearest);
    // A straight run of 2 m on a 20 m radius sags 2.5 cm off the curve at most (c^2 / 8r).
    EXPECT_NEAR(glm::length(glm::vec2(offset.x, offset.z)), TrackLayout::kGauge / 2, 0.035f);
    EXPECT_GT(glm::dot(rail.along, line->TangentAt(nearest)), 0.99f)
        << "a rail runs along the curve, not across it";
  }
}

TEST_F(TrackLayoutTest, ASplineShorterThanASleeperSpacingGetsNoTrack) {
  EXPECT_TRUE(Lay("0, 0, 0; 0, 0, 0.5").empty());
  EXPECT_TRUE(Lay("3, 0, 0").empty());
}

// The tangent is parallel to the up axis here, so a sideways direction taken from their cross
// product would have zero length, and normalizing it would give NaN sizes.
TEST_F(TrackLayoutTest, AClimbStraightUpStillGetsFiniteLevelSleepers) {
  for (const Box& b : Lay("0, 0, 0; 0, 5, 0")) {
    for (int axis = 0; axis < 3; ++axis) EXPECT_TRUE(std::isfinite(b.size[axis]));
  }
}

TEST_F(TrackLayoutTest, EachStretchHasACoarseFormOfABedTwoRailsAndOneBandForItsSleepers) {
  Lay("0, 2, 0; 0, 2, 100");
  TrackPieces laid;
  TrackLayout::Lay(Line(), laid);
  // The fine form is the track as it always was: a bed and two rails a 2 m run, and a sleeper
  // every spacing.
  ASSERT_EQ(laid.fine.size(), 50u * 3 + static_cast<size_t>(100 / TrackLayout::kSleeperSpacing));
  ASSERT_EQ(laid.stretches.size(), 13u);  // 50 runs of 2 m, four a stretch
  size_t fineSeen = 0, coarseSeen = 0;
  for (const TrackStretch& stretch : laid.stretches) {
    EXPECT_EQ(stretch.fine, fineSeen);
    EXPECT_EQ(stretch.coarse, coarseSeen);
    fineSeen += stretch.fineCount;
    coarseSeen += stretch.coarseCount;
    ASSERT_EQ(stretch.coarseCount, 4u);
    std::vector<Box> coarse;
    for (size_t i = 0; i < 4; ++i) coarse.push_back(Measure(laid.coarse[stretch.coarse + i]));
    const auto bed = Across(coarse, 3.4f), band = Across(coarse, 2.6f);
    ASSERT_EQ(bed.size(), 1u);
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(Across(coarse, 0.08f).size(), 2u);
    // The band covers what the stretch's sleepers cover, top and ends.
    const auto sleepers = Across(
        [&] {
          std::vector<Box> boxes;
          for (size_t i = 0; i < stretch.fineCount; ++i)
            boxes.push_back(Measure(laid.fine[stretch.fine + i]));
          return boxes;
        }(),
        2.6f);
    ASSERT_FALSE(sleepers.empty());
    EXPECT_NEAR(band[0].centre.y + band[0].size.y / 2,
                sleepers[0].centre.y + sleepers[0].size.y / 2, 1e-4f);
    EXPECT_LE(band[0].centre.z - band[0].size.z / 2, sleepers.front().centre.z);
    EXPECT_GE(band[0].centre.z + band[0].size.z / 2, sleepers.back().centre.z);
    EXPECT_NEAR(bed[0].size.z, band[0].size.z, 1e-4f);
    // Every piece of either form lies within the stretch's reach of its middle.
    for (const Box& b : sleepers) EXPECT_LE(glm::length(b.centre - stretch.middle), stretch.reach);
    for (const Box& b : coarse) EXPECT_LE(glm::length(b.centre - stretch.middle), stretch.reach);
    // Seen from far off, the band is the sleepers' colour blended with the ballast between them.
    for (int c = 0; c < 3; ++c) {
      EXPECT_GT(band[0].color[c], sleepers[0].color[c]);
      EXPECT_LT(band[0].color[c], bed[0].color[c]);
    }
  }
  EXPECT_EQ(fineSeen, laid.fine.size());
  EXPECT_EQ(coarseSeen, laid.coarse.size());
  EXPECT_LT(laid.coarse.size() * 5, laid.fine.size()) << "the coarse form is a fifth or less";
}

TEST_F(TrackLayoutTest, TheTrackIsFineOutToWhereItsSleepersLieTwoPixelsApart) {
  const struct {
    float pixelsHigh, fieldOfView, within;
  } kCases[] = {
      {195, 60, 54.88f},                        // a phone's view drawn at half its pixels
      {585, 60, 164.65f},                       // the same at three device pixels to the CSS pixel
      {1170, 60, 329.31f},                      // ... at all of them
      {100, 60, TrackLayout::kCoarseNoNearer},  // never nearer than the bed's stones show
      {585, 30, 354.78f},                       // a narrower view magnifies
  };
  for (const auto& c : kCases) {
    EXPECT_NEAR(TrackLayout::FineWithin(c.pixelsHigh, c.fieldOfView), c.within, 0.05f)
        << c.pixelsHigh << " pixels, " << c.fieldOfView << " degrees";
  }
}

}  // namespace
}  // namespace ts
