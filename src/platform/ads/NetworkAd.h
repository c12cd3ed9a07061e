// What every advert object of the ad network shares: its kind and unit, loading with a request,
// and the loaded flag. Owned by whoever created it; destroying it drops whatever of it the
// network still had queued, so no event ever reaches an object that is gone.
#pragma once

#include <string>

#include "platform/ads/AdNetwork.h"

namespace ts {

// Raises an advert's event from a copy of its subscriber list, so a handler may destroy the
// advert (a failed banner view, a closed interstitial that is replaced) while it runs.
template <class E, class... Args>
void RaiseDetached(const E& event, const Args&... args) {
  E copy = event;
  copy.Invoke(args...);
}

class NetworkAd {
 public:
  NetworkAd(AdKind kind, std::string unit);
  virtual ~NetworkAd();
  NetworkAd(const NetworkAd&) = delete;
  NetworkAd& operator=(const NetworkAd&) = delete;

  AdKind kind() const { return kind_; }
  const std::string& unit() const { return unit_; }
  bool IsLoaded() const { return loaded_; }
  bool loading() const { return loading_; }

  // Starts a load; it ends `delay` seconds of real time later in a loaded or failed event. A
  // second load before the first ends replaces it.
  void Load(const AdRequest& request);

  // The network's side: the load ended (filled or not), or the network took the advert back.
  void FinishLoad(bool filled);
  void DropLoaded() { loaded_ = false; }

 protected:
  virtual void RaiseLoaded() = 0;
  virtual void RaiseFailedToLoad(const AdError& error) = 0;
  void Consume() { loaded_ = false; }

 private:
  AdKind kind_;
  std::string unit_;
  bool loaded_ = false;
  bool loading_ = false;
  int loadNumber_ = 0;
};

}  // namespace ts
