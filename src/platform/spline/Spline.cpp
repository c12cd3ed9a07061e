#include "platform/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/spline/SplineControlPoint.h"

namespace ts {

namespace {

constexpr float kDefaultStep = 0.5f;
// Below a centimetre the table of a long track would run to millions of samples.
constexpr float kMinimumStep = 0.01f;
// Points closer than this count as the same place.
constexpr double kSamePlace = 1e-9;

// Centripetal knot spacing: the square root of the distance between neighbouring points.
double KnotSpan(const glm::dvec3& from, const glm::dvec3& to) {
  return std::sqrt(glm::length(to - from));
}

// The tangent at p1 of the centripetal curve through p0, p1, p2, scaled to the segment whose knot
// span is `span`.
glm::dvec3 TangentThrough(const glm::dvec3& p0, const glm::dvec3& p1, const glm::dvec3& p2,
                          double before, double after, double span) {
  return ((p1 - p0) / before - (p2 - p0) / (before + after) + (p2 - p1) / after) * span;
}

}  // namespace

glm::dvec3 Spline::Segment::PointAt(double u) const {
  return a + u * (b + u * (c + u * d));
}

glm::dvec3 Spline::Segment::DerivativeAt(double u) const {
  return b + u * (2.0 * c + u * 3.0 * d);
}

void Spline::Build() {
  if (initialized_) return;
  initialized_ = true;
  CollectControlPoints();
  if (points_.size() < 2) {
    Log::Write("Spline \"" + gameObject()->path() + "\" has " + std::to_string(points_.size()) +
               " control point(s); it needs 2 and stays empty");
    if (!positions_.empty()) samples_.push_back({0, 0, positions_.front()});
    return;
  }
  const int count = static_cast<int>(points_.size()) - (closed ? 0 : 1);
  for (int i = 0; i < count; ++i) segments_.push_back(MakeSegment(i));
  Measure(UsableStep());
}

void Spline::CollectControlPoints() {
  for (int i = 0; i < gameObject()->childCount(); ++i) {
    SplineControlPoint* point = gameObject()->child(i)->GetComponent<SplineControlPoint>();
    if (point == nullptr) continue;
    point->measuredBy_ = this;
    point->index_ = static_cast<int>(points_.size());
    points_.push_back(point);
    positions_.push_back(glm::dvec3(point->position()));
  }
}

glm::dvec3 Spline::PointAround(int i) const {
  const int n = static_cast<int>(positions_.size());
  if (closed) return positions_[(i % n + n) % n];
  if (i < 0) return 2.0 * positions_[0] - positions_[1];
  if (i >= n) return 2.0 * positions_[n - 1] - positions_[n - 2];
  return positions_[i];
}

// Hermite form of the centripetal Catmull-Rom segment from point `first` to the next one.
Spline::Segment Spline::MakeSegment(int first) const {
  const glm::dvec3 p0 = PointAround(first - 1), p1 = PointAround(first);
  const glm::dvec3 p2 = PointAround(first + 1), p3 = PointAround(first + 2);
  if (glm::length(p2 - p1) < kSamePlace) return {p1, {}, {}, {}};
  const double span = KnotSpan(p1, p2);
  // A neighbour on top of its point gives no direction; borrow the segment's own spacing.
  double before = KnotSpan(p0, p1), after = KnotSpan(p2, p3);
  if (before < kSamePlace) before = span;
  if (after < kSamePlace) after = span;
  const glm::dvec3 m1 = TangentThrough(p0, p1, p2, before, span, span);
  const glm::dvec3 m2 = TangentThrough(p1, p2, p3, span, after, span);
  return {p1, m1, -3.0 * p1 - 2.0 * m1 + 3.0 * p2 - m2, 2.0 * p1 + m1 - 2.0 * p2 + m2};
}

// Each segment is cut into equal steps of its parameter, about `step` metres long, so every
// control point lands exactly on a sample and its distance is exact.
void Spline::Measure(double step) {
  constexpr int kRoughSteps = 16;
  samples_.push_back({0, 0, segments_.front().a});
  for (size_t s = 0; s < segments_.size(); ++s) {
    points_[s]->distance_ = samples_.back().distance;
    double rough = 0;
    for (int k = 1; k <= kRoughSteps; ++k) {
      rough += glm::length(segments_[s].PointAt(k / double(kRoughSteps)) -
                           segments_[s].PointAt((k - 1) / double(kRoughSteps)));
    }
    const int steps = std::max(1, static_cast<int>(std::ceil(rough / step)));
    for (int k = 1; k <= steps; ++k) {
      const double u = k / double(steps);
      const glm::dvec3 p = segments_[s].PointAt(u);
      samples_.push_back(
          {samples_.back().distance + glm::length(p - samples_.back().position), double(s) + u, p});
    }
  }
  if (!closed) points_.back()->distance_ = samples_.back().distance;
}

double Spline::UsableStep() const {
  if (sampleStep >= kMinimumStep) return sampleStep;
  Log::Write("Spline \"" + gameObject()->path() + "\": sampleStep " + std::to_string(sampleStep) +
             " is below " + std::to_string(kMinimumStep) + " m; using " +
             std::to_string(kDefaultStep));
  return kDefaultStep;
}

const Spline& Spline::Built() const {
  // The component is never const itself, only the questions asked of it.
  const_cast<Spline*>(this)->Build();
  return *this;
}

const std::vector<SplineControlPoint*>& Spline::controlPoints() const {
  return Built().points_;
}

double Spline::length() const {
  const auto& samples = Built().samples_;
  return samples.empty() ? 0.0 : samples.back().distance;
}

double Spline::ClampDistance(double distance) const {
  const double total = length();
  if (total <= 0 || std::isnan(distance)) return 0;
  if (!closed) return std::clamp(distance, 0.0, total);
  if (!std::isfinite(distance)) return 0;
  const double wrapped = std::fmod(distance, total);
  return wrapped < 0 ? wrapped + total : wrapped;
}

double Spline::relativeToDistance(double relative) const {
  return relative * length();
}

double Spline::distanceToRelative(double distance) const {
  const double total = length();
  return total > 0 ? distance / total : 0.0;
}

std::pair<size_t, double> Spline::Locate(double distance, size_t& hint) const {
  const double d = ClampDistance(distance);
  const size_t after = FirstSampleAfter(d, hint);
  hint = after;
  if (after == samples_.size()) return {samples_.size() - 2, 1.0};
  const size_t at = after - 1;
  const double gap = samples_[after].distance - samples_[at].distance;
  return {at, gap > 0 ? (d - samples_[at].distance) / gap : 0.0};
}

// The distances never decrease along the table, so exactly one index has every sample before it
// at or short of `d` and none from it on: the walk from the hint only ever goes one way.
size_t Spline::FirstSampleAfter(double d, size_t hint) const {
  constexpr int kNearSteps = 4;
  const size_t count = samples_.size();
  size_t i = hint;
  for (int step = 0; step < kNearSteps && hint <= count; ++step) {
    if (i < count && !(d < samples_[i].distance)) {
      ++i;
    } else if (i > 0 && d < samples_[i - 1].distance) {
      --i;
    } else {
      return i;
    }
  }
  const auto after =
      std::upper_bound(samples_.begin(), samples_.end(), d,
                       [](double value, const Sample& s) { return value < s.distance; });
  return static_cast<size_t>(after - samples_.begin());
}

// Between samples the curve is taken as straight: exact on straight track, and within a fraction
// of a millimetre on any curve a train can take at the default step.
glm::vec3 Spline::PositionAt(double distance) const {
  const auto& samples = Built().samples_;
  if (samples.size() < 2)
    return samples.empty() ? transform()->position() : glm::vec3(samples[0].position);
  size_t hint = kNoHint;
  const auto [at, f] = Locate(distance, hint);
  return PositionBetween(at, f);
}

glm::vec3 Spline::TangentAt(double distance) const {
  const auto& samples = Built().samples_;
  if (samples.size() < 2) return transform()->forward();
  size_t hint = kNoHint;
  const auto [at, f] = Locate(distance, hint);
  return TangentBetween(at, f);
}

Spline::Pose Spline::PoseAt(double distance, size_t& hint) const {
  if (Built().samples_.size() < 2) return {PositionAt(distance), TangentAt(distance)};
  const auto [at, f] = Locate(distance, hint);
  return {PositionBetween(at, f), TangentBetween(at, f)};
}

glm::vec3 Spline::PositionBetween(size_t at, double f) const {
  return glm::vec3(glm::mix(samples_[at].position, samples_[at + 1].position, f));
}

glm::vec3 Spline::TangentBetween(size_t at, double f) const {
  const double t = glm::mix(samples_[at].t, samples_[at + 1].t, f);
  const size_t segment = std::min(static_cast<size_t>(t), segments_.size() - 1);
  glm::dvec3 direction = segments_[segment].DerivativeAt(t - double(segment));
  // The derivative vanishes only where the curve stands still; the chord still has a direction.
  if (glm::length(direction) < kSamePlace)
    direction = samples_[at + 1].position - samples_[at].position;
  if (glm::length(direction) < kSamePlace) return transform()->forward();
  return glm::vec3(glm::normalize(direction));
}

void Spline::Describe(ClassBuilder<Spline>& c) {
  c.TS_FIELDS(Spline, closed, sampleStep);
}

}  // namespace ts
