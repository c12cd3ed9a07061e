// The four display ratings of a train (fractions 0..1), shown by the train selection.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class TrainSpecs : public Component {
 public:
  float speed = 0;
  float power = 0;
  float brake = 0;
  float accel = 0;

  static void Describe(ClassBuilder<TrainSpecs>& c);
};

}  // namespace ts
