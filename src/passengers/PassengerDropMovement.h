// Keeps the walking clip going on a passenger that has been dropped off.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class PassengerDropMovement : public Component {
 public:
  void Awake() override;

  static void Describe(ClassBuilder<PassengerDropMovement>& c);

 private:
  Sequence KeepWalking();
};

}  // namespace ts
