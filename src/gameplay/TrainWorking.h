// The locomotive's parking check for the simpler outcome path: standing still in a "parking"
// volume completes the level, leaving it fails the level.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class GameCompleteScript;
class SplineController;

class TrainWorking : public Component {
 public:
  GameCompleteScript* gameCond = nullptr;

  void Start() override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  static void Describe(ClassBuilder<TrainWorking>& c);

 private:
  SplineController* splineSpeed = nullptr;
  // The speed as the log last wrote it: a train in a volume at a steady speed writes the same text
  // every fixed step.
  float loggedSpeed_ = 0;
  char loggedSpeedText_[32] = "";
};

}  // namespace ts
