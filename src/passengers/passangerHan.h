// The waiting passengers of one station, on its stop volume: the train hands passenger k its
// k-th boarding path when it stops here.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace ts {

class WaypointMover;

class passangerHan : public Component {
 public:
  std::vector<WaypointMover*> passengers;

  static void Describe(ClassBuilder<passangerHan>& c);
};

}  // namespace ts
