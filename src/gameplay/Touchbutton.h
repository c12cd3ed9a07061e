// The touch area of the touch-orbit camera: holding it lets a finger turn the camera.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Touchbutton : public Component {
 public:
  void InputButton();
  void InputButton2();

  static void Describe(ClassBuilder<Touchbutton>& c);
};

}  // namespace ts
