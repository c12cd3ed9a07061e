// A lever for one junction, placed under the junction's switch: its slider sets that switch alone.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Slider;

class JunctionController : public Component {
 public:
  void Start() override;

  // Bound to the slider's value change: at or below 0 the branch, above 0 the straight track.
  void usejunction();
  void sliderReset(float value);

  static void Describe(ClassBuilder<JunctionController>& c);

 private:
  Slider* slider = nullptr;
};

}  // namespace ts
