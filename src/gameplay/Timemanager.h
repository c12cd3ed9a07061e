// The level's countdown: shows minutes and seconds left and calls the level controller's
// time-over handler once the time has run out. It stops for good when the level ends, whichever
// way, so a completed level never fails afterwards.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Text;

class Timemanager : public Component {
 public:
  Text* TimeText = nullptr;
  GameObject* TimeObject = nullptr;
  bool isTime = false;
  float time = 10;

  static Timemanager* instance;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  // The level is over: the running countdown, if any, stands still and never calls time-over
  // again.
  static void StopCountdown();

  static void Describe(ClassBuilder<Timemanager>& c);

 private:
  int minutes = 0;
  int seconds = 0;
  // The text last made of minutes and seconds: it changes once a second, the frame far more often.
  int shownMinutes_ = 0;
  int shownSeconds_ = 0;
  char shown_[32] = "";
};

}  // namespace ts
