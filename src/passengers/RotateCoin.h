// A spinning coin: turns about its own z axis a fixed number of degrees per frame, scaled by the
// global time scale, so it stands still behind a paused dialog.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class RotateCoin : public Component {
 public:
  float rotationvalue = 0;  // degrees per frame at normal game speed

  void Update() override;

  static void Describe(ClassBuilder<RotateCoin>& c);
};

}  // namespace ts
