/*
 * Keeps an app-open advert ready and replaces it once used. A load is held in loading_ and moves
 * to ad_ when it reports success; ShowAdIfAvailable shows that one, and its closing or failure to
 * show drops it and starts the next load. Awake registers the component with the ad service, Start
 * picks the unit and times the first load, and OnDestroy drops both adverts.
 */
#include "ads/AppOpenAds.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace ts {

AppOpenAds* AppOpenAds::instance = nullptr;

namespace {

// Matching is exact and case-sensitive; any other name, an empty one included, gives
// LandscapeLeft.
ScreenOrientation OrientationNamed(const std::string& name) {
  if (name == "Portrait") return ScreenOrientation::Portrait;
  if (name == "LandscapeRight") return ScreenOrientation::LandscapeRight;
  if (name == "AutoRotation") return ScreenOrientation::AutoRotation;
  return ScreenOrientation::LandscapeLeft;
}

}  // namespace

AppOpenAds::AppOpenAds() = default;
AppOpenAds::~AppOpenAds() = default;

void AppOpenAds::Awake() {
  instance = this;
  AdService::UseAppOpen(this);
}

void AppOpenAds::Start() {
  if (isTest) adUnitId = AdNetwork::settings().units.appOpenTest;
  // The load is found by its name, so this string has to match the method listed in Describe.
  Invoke("LoadAppOpenAd", kFirstLoadDelay);
}

void AppOpenAds::OnDestroy() {
  Drop(loading_);
  Drop(ad_);
  // If a later component's Awake has taken over, its registration must survive this one's end.
  if (instance != this) return;
  instance = nullptr;
  AdService::UseAppOpen(nullptr);
}

// Takes the member by reference and leaves it null. The handlers capture this, so they come off
// before the advert goes; a null advert is ignored.
void AppOpenAds::Drop(std::unique_ptr<AppOpenAd>& ad) {
  if (!ad) return;
  ad->onAdLoaded.Remove(this);
  ad->onAdFailedToLoad.Remove(this);
  ad->onAdOpened.Remove(this);
  ad->onAdClosed.Remove(this);
  ad->onAdFailedToShow.Remove(this);
  ad.reset();
}

void AppOpenAds::LoadAppOpenAd() {
  // Abandons a load still under way, so its late events cannot touch the new one.
  Drop(loading_);
  loading_ = std::make_unique<AppOpenAd>(adUnitId, OrientationNamed(Orientation));
  loading_->onAdLoaded.Add(this, [this] { OnLoaded(); });
  loading_->onAdFailedToLoad.Add(this, [this](const AdError& error) { OnFailedToLoad(error); });
  loading_->Load(AdRequest{});
}

void AppOpenAds::OnLoaded() {
  Drop(ad_);
  // The move leaves loading_ null, so the next load does not drop the advert now held here.
  ad_ = std::move(loading_);
}

void AppOpenAds::OnFailedToLoad(const AdError& error) {
  Log::Write("Failed to load the ad. (reason: " + error.message + ")");
  Drop(loading_);
}

void AppOpenAds::ShowAdIfAvailable() {
  // An advert already handed to the network waits for its own events.
  if (!ad_ || isShowingAd || !ad_->IsLoaded()) return;
  ad_->onAdOpened.Add(this, [this] { OnShown(); });
  ad_->onAdClosed.Add(this, [this] { OnDismissed(); });
  ad_->onAdFailedToShow.Add(this, [this](const AdError& error) { OnFailedToShow(error); });
  ad_->Show();
}

void AppOpenAds::OnShown() {
  Log::Write("Displayed app open ad");
  isShowingAd = true;
}

void AppOpenAds::OnDismissed() {
  Log::Write("Closed app open ad");
  // From here until the next load succeeds, IsAdAvailable answers false.
  Drop(ad_);
  isShowingAd = false;
  LoadAppOpenAd();
}

void AppOpenAds::OnFailedToShow(const AdError& error) {
  Log::Write("Failed to present the ad (reason: " + error.message + ")");
  Drop(ad_);
  LoadAppOpenAd();
}

void AppOpenAds::Describe(ClassBuilder<AppOpenAds>& c) {
  c.TS_STATIC_FIELDS(AppOpenAds, instance)
      .TS_FIELDS(AppOpenAds, isTest)
      .field(TS_NAMED(AppOpenAds, Orientation),
             {"Portrait", "LandscapeLeft", "LandscapeRight", "AutoRotation"})
      .TS_FIELDS(AppOpenAds, adUnitId, isShowingAd)
      .TS_OPS(AppOpenAds, LoadAppOpenAd);
}

}  // namespace ts
