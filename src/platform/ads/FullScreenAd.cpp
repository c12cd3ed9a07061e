/*
 * Showing either opens the advert through the network and uses it up, or posts a failed-to-show
 * event with the reason.
 */
#include "platform/ads/FullScreenAd.h"

namespace ts {

void FullScreenAd::Show() {
  AdError error;
  if (!IsLoaded()) {
    error = {"The ad has not loaded.", "{ network: " + std::string(AdNetwork::kName) + " }"};
  } else if (!AdNetwork::Open(this)) {
    error = {"Another ad is on show.", "{ network: " + std::string(AdNetwork::kName) + " }"};
  } else {
    Consume();
    return;
  }
  // The error is captured by value because the lambda outlives this call.
  AdNetwork::Post(this, [this, error] { RaiseDetached(onAdFailedToShow, error); });
}

}  // namespace ts
