// The widget demo scene's receiver: the operations its buttons, lever and brake pedal are wired
// to. It keeps what it was told, so the scene shows (and a play script checks) which widget got
// each press: a button under a panel gets nothing until the panel is closed.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Animator;
class AudioSource;
class Slider;

class WidgetDemo : public Component {
 public:
  AudioSource* horn = nullptr;
  Animator* animator = nullptr;
  GameObject* panel = nullptr;
  Slider* lever = nullptr;
  int honks = 0;
  int unlocks = 0;
  float speed = 0;
  bool braking = false;
  std::string grabbed;  // the name of the object the lever said was grabbed

  void Honk();
  void Unlock();
  void ClosePanel();
  void SetSpeed(float value);
  void BrakeOn();
  void BrakeOff();
  void LeverGrabbed(GameObject* lever);
  void LeverReleased();

  static void Describe(ClassBuilder<WidgetDemo>& c);

 private:
  void Brake(bool on);
};

}  // namespace ts
