// The lock on the snow route's card, shown for as long as the route is closed, so the player sees
// it is locked before tapping it; it goes the moment the route's video opens it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class ModeLock : public Component {
 public:
  GameObject* lockMark = nullptr;

  void Update() override;

  static void Describe(ClassBuilder<ModeLock>& c);
};

}  // namespace ts
