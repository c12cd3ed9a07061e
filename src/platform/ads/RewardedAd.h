// A rewarded video of the ad network: the player earns the reward by watching it to the end; one
// closed early earns nothing.
#pragma once

#include <string>

#include "platform/ads/FullScreenAd.h"

namespace ts {

struct AdReward {
  std::string type;
  double amount = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  explicit RewardedAd(std::string unit) : FullScreenAd(AdKind::Rewarded, std::move(unit)) {}

  Event<const AdReward&> onUserEarnedReward;

  void RaiseEarned() override { RaiseDetached(onUserEarnedReward, AdReward{"reward", 1}); }
};

}  // namespace ts
