#include "platform/ads/NetworkAd.h"

#include <utility>

namespace ts {

NetworkAd::NetworkAd(AdKind kind, std::string unit) : kind_(kind), unit_(std::move(unit)) {
  AdNetwork::Track(this);
}

NetworkAd::~NetworkAd() {
  AdNetwork::Untrack(this);
}

void NetworkAd::Load(const AdRequest&) {
  loading_ = true;
  loaded_ = false;
  ++loadNumber_;
  AdNetwork::StartLoad(this);
}

void NetworkAd::FinishLoad(bool filled) {
  loading_ = false;
  if (filled) {
    loaded_ = true;
    RaiseLoaded();
    return;
  }
  // Response info names only the network, the unit and the attempt: nothing about the player.
  RaiseFailedToLoad({"No fill.", "{ network: " + std::string(AdNetwork::kName) + ", unit: " +
                                     unit_ + ", load: " + std::to_string(loadNumber_) + " }"});
}

}  // namespace ts
