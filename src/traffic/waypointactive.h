// A trigger volume that sets scripted traffic going: anything entering it switches on its
// WayPointHandler.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class WayPointHandler;

class waypointactive : public Component {
 public:
  WayPointHandler* handletrain = nullptr;

  void OnTriggerEnter(Collider* other) override;

  static void Describe(ClassBuilder<waypointactive>& c);
};

}  // namespace ts
