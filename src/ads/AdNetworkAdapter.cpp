/*
 * Serves the game's ad requests from an ad network, holding interstitials and rewarded videos in
 * three tiers, high to low, and one banner that moves down the same tiers. Awake installs the
 * adapter as the ad service, Initialize configures and starts the network, and the network's
 * completion triggers the first loads. Load failures mark a tier and raise flags that Update turns
 * into delayed reloads, within a retry limit. Showing an ad stores the caller's handlers, and the
 * return of application focus starts the coroutines that call them a frame later.
 */
#include "ads/AdNetworkAdapter.h"

#include <utility>

#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace ts {

// Set in Awake and cleared when that same adapter is destroyed; late network callbacks compare
// against it to learn whether their adapter is still the current one.
AdNetworkAdapter* AdNetworkAdapter::instance = nullptr;
// May stay empty, in which case interstitials use the ordinary units rather than the splash ones.
std::function<bool()> AdNetworkAdapter::splashFlag;

namespace {

// Indexed by tier, so the order must follow kHigh, kMedium, kLow.
const char* const kTierNames[] = {"High", "Med", "Low"};

// Consent that was never given counts as refused, so the network gets "1" unless the player
// accepted.
std::string ConsentString(const std::string& answer) {
  return answer == "accepted" ? "0" : "1";
}

RequestConfiguration RequestConfigurationFor(bool childDirected) {
  using Tag = RequestConfiguration::Tag;
  if (!childDirected) return {};
  return {Tag::Yes, Tag::Yes, "G"};
}

// The standard banner goes where it is asked for; the medium rectangle's request, should it come
// here, takes the top left corner its name says.
BannerPosition PlacementFor(BannerPosition position) {
  return position == BannerPosition::TopLeftRectangle ? BannerPosition::TopLeft : position;
}

// The tier whose state answers "ready": the first that exists and is not marked failed; -1 when
// none exists yet.
template <class Ad>
int DecidingTier(const std::array<std::unique_ptr<Ad>, 3>& ads, bool highFailed, bool medFailed) {
  if (ads[AdNetworkAdapter::kHigh] && !highFailed) return AdNetworkAdapter::kHigh;
  if (ads[AdNetworkAdapter::kMedium] && !medFailed) return AdNetworkAdapter::kMedium;
  // The low tier has no failure mark: as the last resort it decides even after its own load
  // failed.
  if (ads[AdNetworkAdapter::kLow]) return AdNetworkAdapter::kLow;
  return -1;
}

// Asks the deciding tier alone. While the high ad is still loading and unfailed the answer is
// false, even if the low one is already loaded; once high is marked failed the question passes to
// medium.
template <class Ad>
bool DecidingTierLoaded(const std::array<std::unique_ptr<Ad>, 3>& ads, bool highFailed,
                        bool medFailed) {
  const int tier = DecidingTier(ads, highFailed, medFailed);
  // The check for -1 must come first, since the tier is used as an array index.
  return tier >= 0 && ads[tier]->IsLoaded();
}

void LogFailure(const std::string& what, const std::string& unit, const AdError& error) {
  Log::Write("Ads: " + what + " " + unit + " failed to load: " + error.message + " " +
             error.responseInfo);
}

}  // namespace

// Constructor and destructor are defined here, where the ad types held by unique_ptr are complete.
AdNetworkAdapter::AdNetworkAdapter() = default;
AdNetworkAdapter::~AdNetworkAdapter() = default;

void AdNetworkAdapter::Awake() {
  instance = this;
  AdService::Use(this);
}

// The ads go first because their handlers capture this adapter. The service is released only by
// the adapter that still holds it, so destroying an older one leaves its successor installed.
void AdNetworkAdapter::OnDestroy() {
  for (int tier = kHigh; tier <= kLow; ++tier) {
    DropInterstitial(static_cast<Tier>(tier));
    DropRewarded(static_cast<Tier>(tier));
  }
  DropBanner();
  if (instance != this) return;
  instance = nullptr;
  AdService::Use(nullptr);
}

// Runs once; later calls return at the guard. The request configuration and consent strings are
// handed over before the network starts, so they are in place when the first ads are requested.
void AdNetworkAdapter::Initialize() {
  if (initialized) return;
  const AdSettings& settings = AdNetwork::settings();
  debug = settings.debug;
  // Rewarded and banner units are copied once here, while interstitial units are looked up at each
  // load because they depend on the splash flag.
  rewardedUnits_ = settings.units.rewarded;
  bannerUnits_ = settings.units.banner;
  AdNetwork::SetRequestConfiguration(RequestConfigurationFor(settings.childDirected));
  AdNetwork::SetConsentStrings(ConsentString(settings.consent),
                               ConsentString(settings.privacyOptOut));
  // The completion comes a frame later; an adapter gone by then must not be reached.
  AdNetwork::Initialize([self = this](const std::vector<AdapterStatus>& statuses) {
    if (instance == self) self->OnNetworkReady(statuses);
  });
  initialized = true;
}

// Starts the first load of every rewarded and interstitial tier. Banners are left out: they load
// when ShowBanner asks for one.
void AdNetworkAdapter::OnNetworkReady(const std::vector<AdapterStatus>& statuses) {
  if (debug) {
    for (const AdapterStatus& status : statuses) {
      Log::Write("Ads: adapter " + status.name + ": " + (status.ready ? "Ready" : "NotReady") +
                 " (" + status.description + ")");
    }
  }
  for (Tier tier : {kHigh, kMedium, kLow}) LoadRewarded(tier);
  for (Tier tier : {kHigh, kMedium, kLow}) LoadInterstitial(tier);
}

// Interstitials ---------------------------------------------------------------------------------

void AdNetworkAdapter::DropInterstitial(Tier tier) {
  std::unique_ptr<InterstitialAd>& ad = interstitials_[tier];
  if (!ad) return;
  // Handlers are registered under this adapter's address, and the same key removes them before the
  // ad is released.
  ad->onAdLoaded.Remove(this);
  ad->onAdClosed.Remove(this);
  ad->onAdFailedToLoad.Remove(this);
  ad.reset();
}

void AdNetworkAdapter::LoadInterstitial(Tier tier) {
  const AdUnits& units = AdNetwork::settings().units;
  // The function is tested before it is called, since calling an empty std::function throws.
  const bool splash = splashFlag && splashFlag();
  interstitialUnits_[tier] = splash ? units.interstitialSplash[tier] : units.interstitial[tier];
  // The high tier's failure stands for the rest of the run; only the medium one is forgiven.
  if (tier == kMedium) medFail = false;
  DropInterstitial(tier);
  auto ad = std::make_unique<InterstitialAd>(interstitialUnits_[tier]);
  // The retry counter is shared by the three interstitial tiers, so a load that succeeds in one of
  // them gives all of them a full set of retries again.
  ad->onAdLoaded.Add(this, [this] { currentRetryInterstitial = 0; });
  ad->onAdClosed.Add(this, [this] { LoadInterstitial(kHigh); });
  ad->onAdFailedToLoad.Add(
      this, [this, tier](const AdError& error) { OnInterstitialFailed(tier, error); });
  interstitials_[tier] = std::move(ad);
  interstitials_[tier]->Load(AdRequest{});
  Log::Write("Ads: loading interstitial " + interstitialUnits_[tier]);
}

// Marks the tier, then spends one retry. Nothing is loaded from inside the callback: a due flag is
// raised and Update schedules the reload. With no retries left the mark stays but no reload is
// due.
void AdNetworkAdapter::OnInterstitialFailed(Tier tier, const AdError& error) {
  if (tier == kHigh) highFail = true;
  if (tier == kMedium) medFail = true;
  LogFailure("interstitial", interstitialUnits_[tier], error);
  if (!CountFailure(currentRetryInterstitial, "interstitial")) return;
  // Indexed by tier, so the order must follow kHigh, kMedium, kLow.
  bool* due[] = {&interstitialFailedToLoad, &interstitialFailedToLoadMed,
                 &interstitialFailedToLoadLow};
  *due[tier] = true;
}

// Returns whether another retry is allowed, counting it if so. With maxRetryCount at 3, three
// failures in a row return true and leave the counter at 1, 2 and 3; the fourth returns false. The
// counter then rests at the limit, which OnApplicationFocus tests for.
bool AdNetworkAdapter::CountFailure(int& counter, const char* kind) {
  if (counter >= maxRetryCount) return false;
  ++counter;
  if (debug) Log::Write(std::string("Ads: ") + kind + " retry " + std::to_string(counter));
  return true;
}

bool AdNetworkAdapter::IsInterstitialReady() {
  return DecidingTierLoaded(interstitials_, highFail, medFail);
}

// Takes the highest tier that is loaded and not marked failed. Unlike IsInterstitialReady, it
// passes over a tier that is still loading and goes on to a lower one. With nothing loaded it
// returns without keeping or calling the handlers.
void AdNetworkAdapter::ShowInterstitial(AdService::ClosedHandler onClosed,
                                        AdService::ClosedFromHandler onClosedFrom) {
  auto loaded = [this](Tier tier) {
    return interstitials_[tier] && interstitials_[tier]->IsLoaded();
  };
  Tier tier;
  if (loaded(kHigh) && !highFail) {
    tier = kHigh;
  } else if (loaded(kMedium) && !medFail) {
    tier = kMedium;
  } else if (loaded(kLow)) {
    tier = kLow;
  } else {
    return;
  }
  // Each show brings its own handler; one left from an earlier show must not run for this one.
  closed_ = std::move(onClosed);
  closedFrom_ = std::move(onClosedFrom);
  triggerInterstitialCallback = true;
  interstitials_[tier]->Show();
  LoadInterstitial(tier);
}

// Rewarded videos -------------------------------------------------------------------------------

void AdNetworkAdapter::DropRewarded(Tier tier) {
  std::unique_ptr<RewardedAd>& ad = rewardeds_[tier];
  if (!ad) return;
  ad->onAdLoaded.Remove(this);
  ad->onUserEarnedReward.Remove(this);
  ad->onAdFailedToLoad.Remove(this);
  ad->onAdClosed.Remove(this);
  ad->onAdOpened.Remove(this);
  ad->onAdFailedToShow.Remove(this);
  ad.reset();
}

void AdNetworkAdapter::LoadRewarded(Tier tier) {
  // Each new load forgives the tier's earlier failure, for high as well as medium, so a reloaded
  // tier decides readiness again.
  if (tier == kHigh) highFailreward = false;
  if (tier == kMedium) medFailreward = false;
  DropRewarded(tier);
  auto ad = std::make_unique<RewardedAd>(rewardedUnits_[tier]);
  ad->onAdLoaded.Add(this, [this] { currentRetryRewardedVideo = 0; });
  // The flag reads in reverse: ShowRewarded sets it to true, and earning the reward turns it
  // false. OnApplicationFocus negates it to get the completed value.
  ad->onUserEarnedReward.Add(this, [this](const AdReward&) { triggerCompleteMethod = false; });
  ad->onAdFailedToLoad.Add(this,
                           [this, tier](const AdError& error) { OnRewardedFailed(tier, error); });
  ad->onAdClosed.Add(this, [this] {
    for (Tier t : {kHigh, kMedium, kLow}) LoadRewarded(t);
  });
  ad->onAdOpened.Add(this, [this] {
    if (debug) Log::Write("Ads: rewarded video opened");
  });
  ad->onAdFailedToShow.Add(this, [](const AdError& error) {
    Log::Write("Ads: rewarded video failed to show: " + error.message);
  });
  rewardeds_[tier] = std::move(ad);
  rewardeds_[tier]->Load(AdRequest{});
  Log::Write("Ads: loading rewarded video " + rewardedUnits_[tier]);
}

// All tiers share one counter and one due flag. Three failures between two updates can spend three
// retries yet schedule a single reload.
void AdNetworkAdapter::OnRewardedFailed(Tier tier, const AdError& error) {
  if (tier == kHigh) highFailreward = true;
  if (tier == kMedium) medFailreward = true;
  LogFailure("rewarded video", rewardedUnits_[tier], error);
  if (CountFailure(currentRetryRewardedVideo, "rewarded")) rewardedVideoFailedToLoad = true;
}

bool AdNetworkAdapter::IsRewardedReady() {
  return DecidingTierLoaded(rewardeds_, highFailreward, medFailreward);
}

void AdNetworkAdapter::ShowRewarded(AdService::CompletedHandler onDone,
                                    AdService::CompletedFromHandler onDoneFrom) {
  if (!IsRewardedReady()) return;
  // The readiness check above guarantees a tier of 0 or more here, so the indexing below is valid.
  const int tier = DecidingTier(rewardeds_, highFailreward, medFailreward);
  Log::Write(std::string(kTierNames[tier]) + " reward showing");
  completed_ = std::move(onDone);
  completedFrom_ = std::move(onDoneFrom);
  // Both flags are set before Show, so that a reward or a return of focus during the show finds
  // them ready.
  triggerCompleteMethod = true;
  triggerRewardedVideoCallback = true;
  rewardeds_[tier]->Show();
}

// Timed reloads and the return to the game ------------------------------------------------------

void AdNetworkAdapter::Update() {
  // Pairs each due flag with the operation Invoke calls by name; the names must match those
  // registered in Describe.
  const std::pair<bool*, const char*> due[] = {
      {&interstitialFailedToLoad, "LoadInterstitialHigh"},
      {&interstitialFailedToLoadMed, "LoadInterstitialMedium"},
      {&interstitialFailedToLoadLow, "LoadInterstitialLow"},
      // One timed reload for every rewarded tier: the high one, whichever failed.
      {&rewardedVideoFailedToLoad, "LoadRewardedHigh"}};
  for (const auto& [flag, load] : due) {
    if (!*flag) continue;
    *flag = false;
    Invoke(load, kReloadDelay);
  }
}

void AdNetworkAdapter::OnApplicationFocus(bool focused) {
  if (!focused) return;
  // A counter at the limit means the timed retries have stopped, so regaining focus gives another
  // attempt. The counter is not reset here: a further failure schedules nothing, and only a
  // successful load brings the timed retries back.
  if (!IsInterstitialReady() && currentRetryInterstitial == maxRetryCount) LoadInterstitial(kHigh);
  if (!IsRewardedReady() && currentRetryRewardedVideo == maxRetryCount) {
    for (Tier tier : {kHigh, kMedium, kLow}) LoadRewarded(tier);
  }
  if (triggerRewardedVideoCallback) {
    // Cleared before the coroutine starts, so a second focus event does not deliver the same show
    // twice.
    triggerRewardedVideoCallback = false;
    // The outcome is passed by value, so it is settled now, before the coroutine waits its frame.
    StartCoroutine(DeliverCompleted(!triggerCompleteMethod));
  }
  if (triggerInterstitialCallback) {
    triggerInterstitialCallback = false;
    StartCoroutine(DeliverClosed());
  }
}

Sequence AdNetworkAdapter::DeliverCompleted(bool completed) {
  co_await NextFrame();
  // Taken out first: a handler may show the next video, which brings handlers of its own.
  AdService::CompletedHandler done = std::exchange(completed_, nullptr);
  AdService::CompletedFromHandler doneFrom = std::exchange(completedFrom_, nullptr);
  if (done) done(completed);
  if (doneFrom) doneFrom(completed, AdNetwork::kName);
}

Sequence AdNetworkAdapter::DeliverClosed() {
  co_await NextFrame();
  // Emptied before the calls, so a handler that shows another interstitial can store new handlers
  // without losing them.
  AdService::ClosedHandler closed = std::exchange(closed_, nullptr);
  AdService::ClosedFromHandler closedFrom = std::exchange(closedFrom_, nullptr);
  if (closed) closed();
  if (closedFrom) closedFrom(AdNetwork::kName);
}

// The standard banner ---------------------------------------------------------------------------

bool& AdNetworkAdapter::BannerLoaded(Tier tier) {
  return tier == kHigh ? bannerLoadedhigh : tier == kMedium ? bannerLoadedmed : bannerLoadedlow;
}

// Answers a ShowBanner request at most once: the handler is taken out before it is called, and a
// later load event finds it empty.
void AdNetworkAdapter::ReportBanner(bool shown) {
  AdService::BannerResult result = std::exchange(DisplayResult, nullptr);
  if (result) result(shown, bannerPosition_, bannerType_);
}

void AdNetworkAdapter::ShowBanner(BannerPosition position, BannerType type,
                                  AdService::BannerResult result) {
  // Starts at the highest tier without a recorded failure: after high has failed the next request
  // uses medium, and after both it uses low.
  const Tier tier = !highFailbanner ? kHigh : !medFailbanner ? kMedium : kLow;
  BannerLoaded(tier) = false;
  bannerUsed = true;
  DisplayResult = std::move(result);
  // An existing view is reused when position and type are unchanged and no reload is forced;
  // otherwise a new one is loaded.
  if (banner_ && position == bannerPosition_ && type == bannerType_ && !forceReload) {
    banner_->Show();
    ReportBanner(true);
    return;
  }
  // Stored before LoadBanner, which reads both to build the view and has no parameters for them.
  bannerPosition_ = position;
  bannerType_ = type;
  LoadBanner(tier);
}

void AdNetworkAdapter::DropBanner() {
  if (!banner_) return;
  banner_->onBannerAdLoaded.Remove(this);
  banner_->onBannerAdLoadFailed.Remove(this);
  banner_.reset();
}

void AdNetworkAdapter::LoadBanner(Tier tier) {
  DropBanner();
  banner_ = std::make_unique<BannerView>(bannerUnits_[tier],
                                         SizeForBannerType(bannerType_, AdSize::Banner()),
                                         PlacementFor(bannerPosition_));
  banner_->onBannerAdLoaded.Add(this, [this, tier] {
    BannerLoaded(tier) = true;
    ReportBanner(true);
  });
  banner_->onBannerAdLoadFailed.Add(
      this, [this, tier](const AdError& error) { OnBannerFailed(tier, error); });
  banner_->Load(AdRequest{});
  Log::Write("Ads: loading banner " + bannerUnits_[tier]);
}

void AdNetworkAdapter::OnBannerFailed(Tier tier, const AdError& error) {
  // Never cleared: the banner only moves down the tiers during a run.
  if (tier == kHigh) highFailbanner = true;
  if (tier == kMedium) medFailbanner = true;
  LogFailure("banner", bannerUnits_[tier], error);
  // Leaves no view to reuse, so the next ShowBanner must load one, from the tier the marks above
  // now select. No timed retry is scheduled for banners.
  DropBanner();
  ReportBanner(false);
}

// The view is kept, so ShowBanner can bring it back without a load.
void AdNetworkAdapter::HideBanner() {
  if (banner_) banner_->Hide();
}

// The operations listed here are the ones Update schedules by name; renaming one means changing
// its string there too.
void AdNetworkAdapter::Describe(ClassBuilder<AdNetworkAdapter>& c) {
  c.TS_STATIC_FIELDS(AdNetworkAdapter, instance)
      .TS_FIELDS(AdNetworkAdapter, highFail, medFail, highFailreward, medFailreward, highFailbanner,
                 medFailbanner, currentRetryInterstitial, currentRetryRewardedVideo, maxRetryCount,
                 triggerInterstitialCallback, triggerRewardedVideoCallback, triggerCompleteMethod,
                 bannerLoadedhigh, bannerLoadedmed, bannerLoadedlow, bannerUsed, debug, initialized)
      .TS_OPS(AdNetworkAdapter, LoadInterstitialHigh, LoadInterstitialMedium, LoadInterstitialLow,
              LoadRewardedHigh);
}

}  // namespace ts
