// The level's countdown: shows minutes and seconds left and calls the level controller's
// time-over handler once the time has run out, every frame from then on.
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

  static void Describe(ClassBuilder<Timemanager>& c);

 private:
  int minutes = 0;
  int seconds = 0;
};

}  // namespace ts
