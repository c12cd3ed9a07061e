// A generic spinner: 100 degrees per second of game time about its own z axis, backwards, at the
// same rate whatever the frame rate.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class rotation : public Component {
 public:
  void Update() override;

  static void Describe(ClassBuilder<rotation>& c);
};

}  // namespace ts
