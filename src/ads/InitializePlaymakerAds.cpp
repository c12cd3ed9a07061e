/*
 * Forwards Awake to AdService::Initialize and holds no state, so Describe registers nothing.
 */
#include "ads/InitializePlaymakerAds.h"

#include "platform/ads/AdService.h"
#include "platform/core/Registry.h"

namespace ts {

void InitializePlaymakerAds::Awake() {
  AdService::Initialize();
}

void InitializePlaymakerAds::Describe(ClassBuilder<InitializePlaymakerAds>&) {}

}  // namespace ts
