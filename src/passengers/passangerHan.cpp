#include "passengers/passangerHan.h"

#include "platform/WaypointMover.h"

namespace ts {

void passangerHan::Describe(ClassBuilder<passangerHan>& c) {
  c.field("passengers", &passangerHan::passengers);
}

}  // namespace ts
