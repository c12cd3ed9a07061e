// One train: picks the level's spline and start position, lines its cars up behind each other,
// and every frame pulls cars back to their spacing.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Spline;
class TrainCarManager;

class TrainManager : public Component {
 public:
  std::vector<ts::Spline*> Spline;
  float Speed = 0;
  std::vector<float> Position;
  float CarSize = 10;
  float AxisDistance = 8;
  float CarGap = 1;
  float Limit = 0.2f;
  GameObject* startCams = nullptr;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  // Lines the cars up from the level's start position.
  void Setup();
  const std::vector<TrainCarManager*>& Cars() const { return cars; }
  int level() const { return levelno; }

  static void Describe(ClassBuilder<TrainManager>& c);

 private:
  ts::Spline* LevelSpline() const;
  bool SplineReady() const;
  Sequence SetupWhenSplineReady();
  void CorrectSpacing();

  float posi = 0;
  int levelno = 0;
  std::vector<TrainCarManager*> cars;
};

}  // namespace ts
