/*
 * Registers the train's four ratings as fields; it computes nothing.
 */
#include "gameplay/TrainSpecs.h"

#include "platform/core/Registry.h"

namespace ts {

void TrainSpecs::Describe(ClassBuilder<TrainSpecs>& c) {
  c.TS_FIELDS(TrainSpecs, speed, power, brake, accel);
}

}  // namespace ts
