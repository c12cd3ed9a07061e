// The speedometer dial of a train: a needle and a number, driven by the physical speed of the
// rigid body on the same object. It samples twenty times a second of game time, so it rests while
// the game is paused.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Image;
class Text;

class SpeedoMeterWorking : public Component {
 public:
  Image* needleSprite = nullptr;
  Text* sppedText = nullptr;

  void Start() override;

  static void Describe(ClassBuilder<SpeedoMeterWorking>& c);

 private:
  Sequence Sample();
  void Show();

  float kph = 0;
  int speed = 0;
};

}  // namespace ts
