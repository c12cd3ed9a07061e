// An interstitial of the ad network: a full-screen advert between two screens of the game.
#pragma once

#include "platform/ads/FullScreenAd.h"

namespace ts {

class InterstitialAd : public FullScreenAd {
 public:
  explicit InterstitialAd(std::string unit) : FullScreenAd(AdKind::Interstitial, std::move(unit)) {}
};

}  // namespace ts
