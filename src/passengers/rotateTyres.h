// Turning tyres of a parked or waiting vehicle: a fixed number of degrees about the own x axis
// every frame, paused game or not.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class rotateTyres : public Component {
 public:
  float speed = 50;  // degrees per frame

  void Update() override;

  static void Describe(ClassBuilder<rotateTyres>& c);
};

}  // namespace ts
