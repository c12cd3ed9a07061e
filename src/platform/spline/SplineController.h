// Carries its object along a spline: a train car's body or one of its axles. It runs at `speed`
// metres per second of game time, tells its listeners about every control point it passes and
// about reaching the end of its spline, and can be sent on along another spline from a control
// point (a junction, or the next stretch of track).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/core/Event.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineControlPoint.h"

namespace ts {

class SplineController;

// What onControlPointReached hands its listeners, inside the controller's move.
struct ControlPointReachedArgs {
  SplineControlPoint* controlPoint;
  Spline* spline;
  double relativePosition;
  SplineController* controller;

  // Sends the controller on from `target`, along target's spline, in whichever direction keeps it
  // travelling the way it was; the rest of this frame's travel is run there. Afterwards `spline`
  // and `relativePosition` name the new spline and target's place on it.
  void Follow(SplineControlPoint* target);
};

class SplineController : public Component {
 public:
  // May be null, and set later.
  Spline* spline = nullptr;
  // Metres per second; positive runs toward the spline's end.
  float speed = 0;
  bool playOnStart = true;
  // Metres from the spline's start where it stands when it starts.
  float initialPosition = 0;
  // Turns the object to face along the track (forward +z, up +y).
  bool alignRotation = true;

  Event<ControlPointReachedArgs&> onControlPointReached;
  Event<SplineController&> onEndReached;
  // The driver's commanded speed, raised every frame; the controllers of the "Player" train take
  // it as their speed.
  static Event<float> speedChangeEvent;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // Keeps the distance run, clamped to the new spline; the same spline again changes nothing.
  void SetSpline(Spline* next);
  bool playing() const { return playing_; }
  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  // 0 at the spline's start, 1 at its end.
  double relativePosition() const;
  void SetRelativePosition(double relative);
  // Metres from the spline's start.
  double absolutePosition() const { return distance_; }
  // Places the controller (and its object) now.
  void SetPosition(double distance);
  // Where it starts when it starts playing; it is placed there at once, so a train looks right
  // before its first frame.
  void SetInitialPosition(double distance);
  // Moves by metres along the spline (positive toward its end) without telling anyone.
  void Warp(double signedDistance);

  // An onEndReached listener: carries on along the spline joined at the end control point reached
  // (its first connection), or stops there when nothing is joined.
  static void StandardEndHandler(SplineController& controller);

  static void Describe(ClassBuilder<SplineController>& c);

 private:
  friend struct ControlPointReachedArgs;

  // The next control point in the direction of travel, and the metres to it.
  struct Ahead {
    SplineControlPoint* point;
    double gap;
  };

  // +1 when travelling toward the spline's end, -1 toward its start.
  int Direction() const;
  void Travel(double metres);
  Ahead NextPoint(int direction) const;
  void Reach(SplineControlPoint* point);
  bool AtEnd() const;
  // Puts the controller on target's spline at target; false when target belongs to no spline.
  bool Continue(SplineControlPoint* target);
  void Place();

  double distance_ = 0;
  // Where on its spline's arc-length table it was last placed (Spline::PoseAt).
  size_t sampleHint_ = 0;
  // Which way along the spline positive speed runs: -1 after following onto a spline laid the
  // other way, so the commanded speed keeps meaning "forward" for the train.
  int heading_ = 1;
  bool playing_ = false;
};

}  // namespace ts
