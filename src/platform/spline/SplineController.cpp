#include "platform/spline/SplineController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace ts {

namespace {

// Distances within a micrometre are the same place: a position that went through a relative
// value and back must not reach the control point it stands on a second time.
constexpr double kSamePlace = 1e-6;
// Only control points joined to each other with no track between them could keep a move going
// for ever; no real frame passes this many.
constexpr int kMaximumReachesPerMove = 4096;

}  // namespace

Event<float> SplineController::speedChangeEvent;

void ControlPointReachedArgs::Follow(SplineControlPoint* target) {
  if (controller == nullptr || !controller->Continue(target)) return;
  spline = controller->spline;
  relativePosition = controller->relativePosition();
}

void SplineController::OnEnable() {
  speedChangeEvent.Add(this, [this](float commanded) {
    if (gameObject()->CompareTag("Player")) speed = commanded;
  });
}

void SplineController::OnDisable() {
  speedChangeEvent.Remove(this);
}

void SplineController::Start() {
  SetPosition(initialPosition);
  if (playOnStart) Play();
}

void SplineController::Update() {
  if (!playing_ || spline == nullptr) return;
  Travel(std::abs(double(speed) * Time::deltaTime()));
  Place();
}

void SplineController::SetSpline(Spline* next) {
  if (next == spline) return;
  spline = next;
  heading_ = 1;
  SetPosition(distance_);
}

double SplineController::relativePosition() const {
  return spline ? spline->distanceToRelative(distance_) : 0.0;
}

void SplineController::SetRelativePosition(double relative) {
  if (spline != nullptr) SetPosition(spline->relativeToDistance(relative));
}

void SplineController::SetPosition(double distance) {
  if (spline == nullptr) {
    distance_ = distance;
    return;
  }
  distance_ = spline->ClampDistance(distance);
  Place();
}

void SplineController::SetInitialPosition(double distance) {
  initialPosition = static_cast<float>(distance);
  SetPosition(distance);
}

void SplineController::Warp(double signedDistance) {
  SetPosition(distance_ + signedDistance);
}

void SplineController::StandardEndHandler(SplineController& controller) {
  Spline* spline = controller.spline;
  if (spline == nullptr || spline->controlPoints().empty()) return;
  const auto& points = spline->controlPoints();
  SplineControlPoint* end = controller.Direction() > 0 ? points.back() : points.front();
  if (end->connections.empty() || !controller.Continue(end->connections.front())) controller.Stop();
}

int SplineController::Direction() const {
  return (speed < 0 ? -1 : 1) * heading_;
}

// Runs `metres` in the direction of travel, stopping at each control point on the way to tell the
// listeners, who may send the controller elsewhere; the rest of the way is run from wherever it
// then is.
void SplineController::Travel(double metres) {
  for (int reaches = 0; metres > 0 && playing_ && spline != nullptr; ++reaches) {
    if (reaches == kMaximumReachesPerMove) {
      Log::Write("SplineController \"" + gameObject()->path() + "\": passed " +
                 std::to_string(reaches) + " control points in one frame; the rest waits");
      return;
    }
    const int direction = Direction();
    const Ahead ahead = NextPoint(direction);
    if (ahead.point == nullptr) return;  // standing at the end of an open spline
    if (ahead.gap > metres) {
      distance_ = spline->ClampDistance(distance_ + direction * metres);
      return;
    }
    metres -= ahead.gap;
    distance_ = ahead.point->distance();
    Reach(ahead.point);
  }
}

SplineController::Ahead SplineController::NextPoint(int direction) const {
  const auto& points = spline->controlPoints();
  if (spline->length() <= 0) return {nullptr, 0};
  // Control points lie in order of distance along the spline.
  auto pointBefore = [](const SplineControlPoint* p, double d) { return p->distance() < d; };
  auto pointAfter = [](double d, const SplineControlPoint* p) { return d < p->distance(); };
  if (direction > 0) {
    auto it = std::upper_bound(points.begin(), points.end(), distance_ + kSamePlace, pointAfter);
    if (it != points.end()) return {*it, (*it)->distance() - distance_};
    if (spline->closed) return {points.front(), spline->length() - distance_};
  } else {
    auto it = std::lower_bound(points.begin(), points.end(), distance_ - kSamePlace, pointBefore);
    if (it != points.begin()) return {*(it - 1), distance_ - (*(it - 1))->distance()};
    if (spline->closed) {
      return {points.back(), distance_ + spline->length() - points.back()->distance()};
    }
  }
  return {nullptr, 0};
}

void SplineController::Reach(SplineControlPoint* point) {
  ControlPointReachedArgs args{point, spline, relativePosition(), this};
  onControlPointReached.Invoke(args);
  if (AtEnd()) onEndReached.Invoke(*this);
}

bool SplineController::AtEnd() const {
  if (spline == nullptr || spline->closed) return false;
  return Direction() > 0 ? distance_ >= spline->length() - kSamePlace : distance_ <= kSamePlace;
}

bool SplineController::Continue(SplineControlPoint* target) {
  Spline* next = target ? target->spline() : nullptr;
  if (next == nullptr) {
    Log::Write("SplineController \"" + gameObject()->path() +
               "\": cannot follow a control point that belongs to no spline");
    return false;
  }
  const double arrival = target->distance();
  const glm::vec3 travel =
      spline ? spline->TangentAt(distance_) * float(Direction()) : next->TangentAt(arrival);
  const int way = glm::dot(travel, next->TangentAt(arrival)) >= 0 ? 1 : -1;
  spline = next;
  distance_ = arrival;
  heading_ = way * (speed < 0 ? -1 : 1);
  Place();
  return true;
}

// The object faces the way the train is pointed, which is against the tangent on a spline it
// joined the other way round.
void SplineController::Place() {
  if (spline == nullptr) return;
  Transform& t = *transform();
  const Spline::Pose pose = spline->PoseAt(distance_, sampleHint_);
  t.SetPosition(pose.position);
  if (!alignRotation) return;
  const glm::vec3 facing = pose.tangent * float(heading_);
  const glm::vec3 up{0, 1, 0};
  // Straight up or down there is no telling which way is up; keep the last rotation.
  if (glm::length(glm::cross(up, facing)) < 1e-6f) return;
  t.SetRotation(glm::quatLookAtLH(facing, up));
}

void SplineController::Describe(ClassBuilder<SplineController>& c) {
  c.TS_FIELDS(SplineController, spline, speed, playOnStart, initialPosition, alignRotation)
      .TS_OPS(SplineController, Play, Stop)
      .resetStatic(&SplineController::speedChangeEvent);
}

}  // namespace ts
