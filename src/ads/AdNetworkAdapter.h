// The ad service's adapter to the ad network. It keeps three tiers (high, medium, low, each its
// own ad unit) of interstitials, rewarded videos and the standard banner, loads them side by
// side, shows the best tier that has loaded, and reloads failed tiers 30 s later until ten
// failures in a row; coming back to the game then tries again. Show callbacks reach the game one
// frame after it has the focus back, on its main thread. It lives as long as the ad service.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdService.h"
#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class BannerView;
class InterstitialAd;
class RewardedAd;

class AdNetworkAdapter : public Component, public AdService::Backend {
 public:
  enum Tier { kHigh, kMedium, kLow };
  static constexpr double kReloadDelay = 30;

  static AdNetworkAdapter* instance;
  // Whether the game is coming from its splash screen: interstitials then load their splash
  // units. The app points this at the splash screen's flag; unset, the normal units load.
  static std::function<bool()> splashFlag;

  bool highFail = false;
  bool medFail = false;
  bool highFailreward = false;
  bool medFailreward = false;
  bool highFailbanner = false;
  bool medFailbanner = false;
  bool interstitialFailedToLoad = false;
  bool interstitialFailedToLoadMed = false;
  bool interstitialFailedToLoadLow = false;
  bool rewardedVideoFailedToLoad = false;
  int currentRetryInterstitial = 0;
  int currentRetryRewardedVideo = 0;
  int maxRetryCount = 10;
  bool triggerInterstitialCallback = false;
  bool triggerRewardedVideoCallback = false;
  bool triggerCompleteMethod = false;
  bool bannerLoadedhigh = false;
  bool bannerLoadedmed = false;
  bool bannerLoadedlow = false;
  bool bannerUsed = false;
  bool forceReload = false;
  bool debug = false;
  bool initialized = false;

  AdNetworkAdapter();
  ~AdNetworkAdapter() override;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;

  // The ad service's operations.
  void Initialize() override;
  bool IsInterstitialReady() override;
  void ShowInterstitial(AdService::ClosedHandler onClosed,
                        AdService::ClosedFromHandler onClosedFrom) override;
  bool IsRewardedReady() override;
  void ShowRewarded(AdService::CompletedHandler onDone,
                    AdService::CompletedFromHandler onDoneFrom) override;
  void ShowBanner(BannerPosition position, BannerType type,
                  AdService::BannerResult result) override;
  void HideBanner() override;

  // Loads of one tier; the timed reloads call them by name.
  void LoadInterstitial(Tier tier);
  void LoadRewarded(Tier tier);
  void LoadInterstitialHigh() { LoadInterstitial(kHigh); }
  void LoadInterstitialMedium() { LoadInterstitial(kMedium); }
  void LoadInterstitialLow() { LoadInterstitial(kLow); }
  void LoadRewardedHigh() { LoadRewarded(kHigh); }

  // What the adapter holds, for tests and the window.
  const InterstitialAd* interstitial(Tier tier) const { return interstitials_[tier].get(); }
  const RewardedAd* rewarded(Tier tier) const { return rewardeds_[tier].get(); }
  const BannerView* banner() const { return banner_.get(); }

  static void Describe(ClassBuilder<AdNetworkAdapter>& c);

 private:
  void OnNetworkReady(const std::vector<AdapterStatus>& statuses);
  void OnInterstitialFailed(Tier tier, const AdError& error);
  void OnRewardedFailed(Tier tier, const AdError& error);
  void DropInterstitial(Tier tier);
  void DropRewarded(Tier tier);
  // Counts one more failed load against the kind's shared counter; false at the limit.
  bool CountFailure(int& counter, const char* kind);
  void LoadBanner(Tier tier);
  void DropBanner();
  void OnBannerFailed(Tier tier, const AdError& error);
  bool& BannerLoaded(Tier tier);
  void ReportBanner(bool shown);
  Sequence DeliverClosed();
  Sequence DeliverCompleted(bool completed);

  std::array<std::unique_ptr<InterstitialAd>, 3> interstitials_;
  AdUnits::Tiers interstitialUnits_;
  std::array<std::unique_ptr<RewardedAd>, 3> rewardeds_;
  AdUnits::Tiers rewardedUnits_;
  AdUnits::Tiers bannerUnits_;
  std::unique_ptr<BannerView> banner_;
  BannerPosition bannerPosition_ = BannerPosition::TopRight;
  BannerType bannerType_ = BannerType::Banner;
  AdService::BannerResult DisplayResult;
  AdService::ClosedHandler closed_;
  AdService::ClosedFromHandler closedFrom_;
  AdService::CompletedHandler completed_;
  AdService::CompletedFromHandler completedFrom_;
};

}  // namespace ts
