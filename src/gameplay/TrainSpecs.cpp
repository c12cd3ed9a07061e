#include "gameplay/TrainSpecs.h"

#include "platform/core/Registry.h"

namespace ts {

void TrainSpecs::Describe(ClassBuilder<TrainSpecs>& c) {
  c.field("speed", &TrainSpecs::speed)
      .field("power", &TrainSpecs::power)
      .field("brake", &TrainSpecs::brake)
      .field("accel", &TrainSpecs::accel);
}

}  // namespace ts
