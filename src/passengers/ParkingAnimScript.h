// The blinking parking guide at a platform: of its first three children one light is dark at a
// time, the dark one running 0, 1, 2, 1 with half a second each.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class ParkingAnimScript : public Component {
 public:
  void Awake() override;

  static void Describe(ClassBuilder<ParkingAnimScript>& c);

 private:
  Sequence Blink();
};

}  // namespace ts
