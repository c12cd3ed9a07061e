// The medium-rectangle banner that the game shows beside its dialogs. It loads straight from the
// ad network's banner view, from three ad units tried in a fixed order: high, medium and last the
// low tier. A tier that fails once is dropped for the rest of the run; the low tier is tried again
// on every request that finds no view. A loaded view stays alive through hide and show.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class BannerView;
struct AdError;

class SideBannerAds : public Component, public AdService::MediumRectangleBackend {
 public:
  enum class Tier { High, Medium, All };

  // The one in use: every new one takes over (the last one made wins).
  static SideBannerAds* Instance;

  BannerPosition position = BannerPosition::Top;  // of the current view; Top until the first load
  BannerType bannerType = BannerType::Banner;     // of the current view; Banner until then
  std::string bannerIdHigh;  // empty: the network's configured unit of that tier
  std::string bannerIdMedium;
  std::string bannerIdAll;
  bool highFail = false;
  bool medFail = false;
  AdService::BannerResult DisplayResult;

  SideBannerAds();
  ~SideBannerAds() override;

  void Awake() override;
  void OnDestroy() override;

  // Both go through the ad service, so that its shown flag says what the game last asked.
  void ShowBannerMRECT();
  void HideBannerMRECT();
  void ShowMediumRectangleView() override;
  void HideMediumRectangleView() override;
  void ShowBanner(BannerPosition requested, BannerType type, AdService::BannerResult result);
  bool IsBannerAdAvailable() const { return bannerAdView_ != nullptr; }
  const BannerView* bannerAdView() const { return bannerAdView_.get(); }

  static void Describe(ClassBuilder<SideBannerAds>& c);

 private:
  Tier CurrentTier() const;
  const std::string& UnitOf(Tier tier) const;
  // Shows the live view when it was made for this position and type; false when there is none.
  bool ReuseView(BannerPosition requested, BannerType type);
  void LoadTier(Tier tier, BannerPosition requested, BannerType type);
  void OnLoaded();
  void OnFailedToLoad(Tier tier, const AdError& error);
  void DestroyView();
  void Report(bool shown);

  std::unique_ptr<BannerView> bannerAdView_;
};

}  // namespace ts
