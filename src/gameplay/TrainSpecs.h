// The four display ratings of a train (fractions 0..1), shown by the train selection.
#pragma once

#include "platform/Component.h"
#include "platform/Registry.h"

namespace ts {

class TrainSpecs : public Component {
 public:
  float speed = 0;
  float power = 0;
  float brake = 0;
  float accel = 0;

  static void Describe(ClassBuilder<TrainSpecs>& c) {
    c.field("speed", &TrainSpecs::speed)
        .field("power", &TrainSpecs::power)
        .field("brake", &TrainSpecs::brake)
        .field("accel", &TrainSpecs::accel);
  }
};

}  // namespace ts
