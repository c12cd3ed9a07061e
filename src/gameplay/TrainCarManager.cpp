/*
 * Keeps a car's body and two axles together while three separate controllers carry them along the
 * spline. TrainManager calls setup first, which finds the train and subscribes to the controllers'
 * events, and then SetPosition, which needs that train to place the axles. From then on
 * OnCPReached switches a controller to a branch, and LateUpdate corrects the axle distance.
 */
#include "gameplay/TrainCarManager.h"

#include <cmath>

#include "gameplay/MDJunctionControl.h"
#include "gameplay/TrainManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineController.h"
#include "platform/store/Prefs.h"
#include "state/StoredKeys.h"

namespace ts {

namespace {
// The subscriber key of the toolkit's end handler, shared by every car: one registration each.
const char kStandardEndHandler = 0;
}  // namespace

void TrainCarManager::Awake() {
  levelno = Prefs::GetInt(keys::levelno);
}

void TrainCarManager::OnDestroy() {
  // The control point handler captures this car, so it has to be removed before the car is gone.
  for (SplineController* c : {Waggon, FrontAxis, BackAxis}) {
    if (c == nullptr) continue;
    c->onControlPointReached.Remove(this);
    c->onEndReached.Remove(&kStandardEndHandler);
  }
}

void TrainCarManager::setup() {
  mTrain = GetComponentInParent<TrainManager>();
  if (mTrain == nullptr) return;
  // A level without a spline leaves the controllers as they were, though mTrain is already set.
  if (levelno < 0 || levelno >= static_cast<int>(mTrain->Spline.size())) return;
  Spline* spline = mTrain->Spline[levelno];
  if (spline == nullptr) return;
  for (SplineController* c : {Waggon, FrontAxis, BackAxis}) setController(c, spline, mTrain->Speed);
}

void TrainCarManager::setController(SplineController* controller, Spline* spline, float speed) {
  if (controller == nullptr) return;
  controller->SetSpline(spline);
  controller->speed = speed;
  // Both registrations are keyed by subscriber, so a second set-up adds nothing twice.
  controller->onControlPointReached.Add(
      this, [this](ControlPointReachedArgs& args) { OnCPReached(args); });
  controller->onEndReached.Add(
      &kStandardEndHandler, [](SplineController& c) { SplineController::StandardEndHandler(c); });
}

double TrainCarManager::Position() const {
  return Waggon ? Waggon->absolutePosition() : 0.0;
}

void TrainCarManager::SetPosition(double value) {
  if (Waggon == nullptr || Waggon->absolutePosition() == value) return;
  setPos(Waggon, value);
  if (mTrain == nullptr) return;
  // The axles sit half the axle distance either side of the body: with a distance of 8 and the
  // body at 50, they go to 54 and 46.
  setPos(FrontAxis, value + mTrain->AxisDistance * 0.5);
  setPos(BackAxis, value - mTrain->AxisDistance * 0.5);
}

void TrainCarManager::setPos(SplineController* controller, double distance) {
  if (controller == nullptr) return;
  // A controller that is not playing yet is given its starting position instead.
  if (controller->playing()) {
    controller->SetPosition(distance);
  } else {
    controller->SetInitialPosition(distance);
  }
}

// Each of the three controllers reports its own control points, so front axle, body and back axle
// change over one by one as they reach the junction. Only a control point with a switched junction
// and at least one connection diverts them, and the first connection is the one taken.
void TrainCarManager::OnCPReached(ControlPointReachedArgs& args) {
  auto* junction = args.controlPoint->GetMetadata<MDJunctionControl>();
  if (junction == nullptr || !junction->UseJunction) return;
  if (args.controlPoint->connections.empty()) return;
  args.Follow(args.controlPoint->connections.front());
  // The spline goes first, because the relative position set next is meant along the new one.
  args.controller->SetSpline(args.spline);
  args.controller->SetRelativePosition(args.relativePosition);
}

void TrainCarManager::LateUpdate() {
  CorrectAxles();
}

void TrainCarManager::CorrectAxles() {
  if (mTrain == nullptr || Waggon == nullptr || FrontAxis == nullptr || BackAxis == nullptr) return;
  // While the axles ride different splines (mid-junction) or straddle the start, distances
  // between them mean nothing.
  if (FrontAxis->spline != BackAxis->spline) return;
  // On one spline the front axle should be ahead; if it is not, the pair lies across the spline's
  // start.
  if (FrontAxis->relativePosition() <= BackAxis->relativePosition()) return;
  const double c = Waggon->absolutePosition();
  const double f = FrontAxis->absolutePosition();
  const double b = BackAxis->absolutePosition();
  // Small errors within Limit are left alone, so the axles are not nudged every frame.
  if (std::fabs(std::fabs(f - b) - mTrain->AxisDistance) < mTrain->Limit) return;
  const double h = mTrain->AxisDistance * 0.5;
  // Both shifts are measured from the body, which stays put. With the body at 50, axles at 54.5
  // and 46 and a distance of 8, the front moves by -0.5 and the back by 0.
  FrontAxis->Warp(-(f - c - h));
  BackAxis->Warp(c - b - h);
}

void TrainCarManager::Describe(ClassBuilder<TrainCarManager>& c) {
  c.TS_FIELDS(TrainCarManager, Waggon, FrontAxis, BackAxis, levelno);
}

}  // namespace ts
