// A banner view of the ad network: a rectangle of a given size at a given place on the screen
// that shows its advert by itself once it has loaded. Hiding and showing it again does not load
// anything; destroying the object releases it.
#pragma once

#include <string>

#include "platform/ads/AdService.h"
#include "platform/ads/NetworkAd.h"
#include "platform/core/Event.h"

namespace ts {

// A banner's size in density-independent pixels. A width of kFullWidth spans the screen.
struct AdSize {
  static constexpr int kFullWidth = -1;
  int width = 320;
  int height = 50;

  static AdSize Banner() { return {320, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
  static AdSize SmartBanner() { return {kFullWidth, 50}; }
  // The adaptive size anchored to the screen edge for the current orientation: as wide as asked,
  // about as tall as a standard banner on a phone.
  static AdSize CurrentOrientationAnchoredAdaptive(int width) { return {width, 60}; }

  bool isMediumRectangle() const { return width == 300 && height == 250; }
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

// The size a banner view gets for the game's banner type: the standard type stands for `standard`
// (the standard banner, or the medium rectangle), the other two for the network's own sizes.
AdSize SizeForBannerType(BannerType type, AdSize standard);

class BannerView : public NetworkAd {
 public:
  BannerView(std::string unit, AdSize size, BannerPosition position);

  Event<> onBannerAdLoaded;
  Event<const AdError&> onBannerAdLoadFailed;

  AdSize size() const { return size_; }
  BannerPosition position() const { return position_; }
  void Show();
  void Hide();
  // On screen: loaded and not hidden.
  bool visible() const { return IsLoaded() && !hidden_; }

 protected:
  void RaiseLoaded() override;
  void RaiseFailedToLoad(const AdError& error) override {
    RaiseDetached(onBannerAdLoadFailed, error);
  }

 private:
  AdSize size_;
  BannerPosition position_;
  bool hidden_ = false;
};

}  // namespace ts
