// The game's static flags. They all start false and are cleared again whenever a Constants
// component starts; a level completion sets LevelOver.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Constants : public Component {
 public:
  static bool gameOver;
  static bool LevelOver;
  static bool collectAllCoins;
  static bool CompleteBeforeTime;
  static bool vehicleparked;
  static bool starttime;
  static bool tiltcontrol;
  static bool steercontrol;

  void Start() override;

  static void Describe(ClassBuilder<Constants>& c);
};

}  // namespace ts
