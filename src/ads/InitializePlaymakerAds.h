// Starts the ad service as soon as it is made; it sits with the other advert components that the
// game makes at start-up.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class InitializePlaymakerAds : public Component {
 public:
  void Awake() override;

  static void Describe(ClassBuilder<InitializePlaymakerAds>& c);
};

}  // namespace ts
