/*
 * Only describes the four ratings to the registry; the component has no behaviour of its own.
 */
#include "gameplay/TrainSpecs.h"

#include "platform/core/Registry.h"

namespace ts {

void TrainSpecs::Describe(ClassBuilder<TrainSpecs>& c) {
  c.field(TS_NAMED(TrainSpecs, speed))
      .field(TS_NAMED(TrainSpecs, power))
      .field(TS_NAMED(TrainSpecs, brake))
      .field(TS_NAMED(TrainSpecs, accel));
}

}  // namespace ts
