// The simpler set of outcome dialogs, used by the locomotive's parking check: completion with a
// random cash reward into "cash", failure and time-up; the first outcome wins.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class SoundManager;

class GameCompleteScript : public Component {
 public:
  GameObject* LevelCompDialog = nullptr;
  GameObject* LevelFailDialog = nullptr;
  GameObject* TimeUpDialog = nullptr;
  GameObject* RateUsDialoge = nullptr;
  GameObject* NextButton = nullptr;
  SoundManager* sound = nullptr;

  void Start() override;

  void LevelComplete();
  void LevelFail();
  void TimeUp();
  void gameFail();

  static void Describe(ClassBuilder<GameCompleteScript>& c);

 private:
  Sequence FailLater();

  bool done = false;
  float starscale = 70;
};

}  // namespace ts
