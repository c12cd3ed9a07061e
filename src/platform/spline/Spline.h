// A track: a smooth curve through the control points on its child objects, measured by arc length
// so a train is placed by the metres it has run. The curve is a centripetal Catmull-Rom spline: it
// passes through every control point, never loops or overshoots between them (so a straight run
// of points stays a straight line of its true length), and starts and ends at the end points.
// Splines build in Start, or earlier the first time anything asks them a question; the curve is
// taken where the control points are then, as track does not move.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class SplineControlPoint;

class Spline : public Component {
 public:
  // The last control point runs back into the first; a closed spline has no ends.
  bool closed = false;
  // Metres between the samples of the arc-length table: finer measures curves more exactly.
  float sampleStep = 0.5f;

  bool initialized() const { return initialized_; }
  // Collects the control points and measures the curve. Only the first call does anything.
  void Build();
  void Start() override { Build(); }

  // In child order.
  const std::vector<SplineControlPoint*>& controlPoints() const;
  // Metres from start to end (round the loop when closed); 0 with fewer than 2 control points.
  double length() const;
  // Distances in metres from the start; clamped to 0..length, or wrapped round a closed spline.
  glm::vec3 PositionAt(double distance) const;
  // Unit direction of the curve toward its end.
  glm::vec3 TangentAt(double distance) const;
  // Both of the above at once, exactly as they give them. `hint` is where in the arc-length table
  // the last question of the same asker was answered (any value will do the first time, and it is
  // updated): something moving a little each frame finds its place in a step or two instead of a
  // search of the whole table.
  struct Pose {
    glm::vec3 position;
    glm::vec3 tangent;
  };
  Pose PoseAt(double distance, size_t& hint) const;
  // A hint that knows nothing: the whole table is searched.
  static constexpr size_t kNoHint = ~size_t{0};
  double ClampDistance(double distance) const;
  // Relative positions run 0..1 from start to end.
  double relativeToDistance(double relative) const;
  double distanceToRelative(double distance) const;

  static void Describe(ClassBuilder<Spline>& c);

 private:
  // One segment between two control points: a + b*u + c*u^2 + d*u^3 for u in 0..1.
  struct Segment {
    glm::dvec3 a, b, c, d;
    glm::dvec3 PointAt(double u) const;
    glm::dvec3 DerivativeAt(double u) const;
  };
  // A point of the arc-length table; `t` is the segment index plus the position within it.
  struct Sample {
    double distance;
    double t;
    glm::dvec3 position;
  };

  // Questions may come before Start; the curve is built the first time one is asked.
  const Spline& Built() const;
  void CollectControlPoints();
  // Control point i, with the points beyond the ends of an open spline mirrored from the inside.
  glm::dvec3 PointAround(int i) const;
  Segment MakeSegment(int first) const;
  void Measure(double step);
  double UsableStep() const;
  // The sample at or before `distance` and how far toward the next one it lies; `hint` as for
  // PoseAt.
  std::pair<size_t, double> Locate(double distance, size_t& hint) const;
  // The first sample further along than `d` (the table's end when none is), the one a binary
  // search finds; a hint past the table's end goes straight to the search.
  size_t FirstSampleAfter(double d, size_t hint) const;
  // The curve between sample `at` and the next, `f` of the way along.
  glm::vec3 PositionBetween(size_t at, double f) const;
  glm::vec3 TangentBetween(size_t at, double f) const;

  std::vector<SplineControlPoint*> points_;
  std::vector<glm::dvec3> positions_;
  std::vector<Segment> segments_;
  std::vector<Sample> samples_;
  bool initialized_ = false;
};

}  // namespace ts
