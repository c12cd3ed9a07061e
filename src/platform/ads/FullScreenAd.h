// A full-screen advert of the ad network: an interstitial, a rewarded video or an app-open
// advert. Load it, wait for its loaded event, show it once; it covers the screen until it closes.
#pragma once

#include <string>
#include <utility>

#include "platform/ads/NetworkAd.h"
#include "platform/core/Event.h"

namespace ts {

class FullScreenAd : public NetworkAd {
 public:
  FullScreenAd(AdKind kind, std::string unit) : NetworkAd(kind, std::move(unit)) {}

  Event<> onAdLoaded;
  Event<const AdError&> onAdFailedToLoad;
  Event<> onAdOpened;  // on screen; the game has lost the focus
  Event<> onAdClosed;  // gone; the game gets the focus back right after
  Event<const AdError&> onAdFailedToShow;

  // Shows the loaded advert; one that is not loaded, or another advert already on show, gives a
  // failed-to-show event on the next frame instead. A shown advert is used up.
  void Show();

  // The network's side.
  void RaiseOpened() { RaiseDetached(onAdOpened); }
  void RaiseClosed() { RaiseDetached(onAdClosed); }
  // Rewarded videos pay here; the others earn nothing.
  virtual void RaiseEarned() {}

 protected:
  void RaiseLoaded() override { RaiseDetached(onAdLoaded); }
  void RaiseFailedToLoad(const AdError& error) override { RaiseDetached(onAdFailedToLoad, error); }
};

}  // namespace ts
