#include "platform/ads/AdService.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ts {

namespace {

struct AdState {
  bool interstitialReady = false;
  bool rewardedReady = false;
  bool rewardedCompletes = true;
  bool banner = false;
  bool mediumRectangle = false;
};

AdState& State() {
  static AdState state;
  return state;
}

}  // namespace

bool AdService::IsInterstitialReady() {
  return State().interstitialReady;
}

void AdService::ShowInterstitial() {
  if (!State().interstitialReady) return;
  State().interstitialReady = false;
  Log::Write("Ads: interstitial shown");
}

bool AdService::IsRewardedReady() {
  return State().rewardedReady;
}

void AdService::ShowRewarded(std::function<void(bool, const std::string&)> onClosed) {
  if (!State().rewardedReady) return;
  State().rewardedReady = false;
  Log::Write("Ads: rewarded video shown");
  if (onClosed) onClosed(State().rewardedCompletes, "simulated");
}

void AdService::ShowBanner(BannerPosition) {
  State().banner = true;
  Log::Write("Ads: banner requested");
}

void AdService::HideBanner() {
  State().banner = false;
}

void AdService::ShowMediumRectangle() {
  State().mediumRectangle = true;
}

void AdService::HideMediumRectangle() {
  State().mediumRectangle = false;
}

bool AdService::bannerShown() {
  return State().banner;
}

bool AdService::mediumRectangleShown() {
  return State().mediumRectangle;
}

void AdService::SetInterstitialReady(bool ready) {
  State().interstitialReady = ready;
}

void AdService::SetRewardedReady(bool ready) {
  State().rewardedReady = ready;
}

void AdService::SetRewardedCompletes(bool completes) {
  State().rewardedCompletes = completes;
}

namespace {
[[maybe_unused]] const bool resetsWithEachEngine = Engine::ResetWithEachEngine(&AdService::Reset);
}  // namespace

void AdService::Reset() {
  State() = AdState{};
}

}  // namespace ts
