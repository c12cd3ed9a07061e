// One car of a train: carries its body and both axles on three spline controllers, keeps the axles
// at their distance from the body, and turns the car onto the branch at a switched junction.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class SplineController;
class TrainManager;
struct ControlPointReachedArgs;

class TrainCarManager : public Component {
 public:
  SplineController* Waggon = nullptr;
  SplineController* FrontAxis = nullptr;
  SplineController* BackAxis = nullptr;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Puts the three controllers on the train's spline for this level.
  void setup();
  // The distance of the car body along its spline; writing it places the car and its axles.
  double Position() const;
  void SetPosition(double value);
  void setPos(SplineController* controller, double distance);
  void setController(SplineController* controller, class Spline* spline, float speed);
  void OnCPReached(ControlPointReachedArgs& args);

  TrainManager* train() const { return mTrain; }

  static void Describe(ClassBuilder<TrainCarManager>& c);

 private:
  void CorrectAxles();

  int levelno = 0;
  TrainManager* mTrain = nullptr;
};

}  // namespace ts
