// The adapter against the simulated network: tier choice, fail flags, the shared retry counters
// and their limit, the reloads on coming back, and the callbacks one frame after the focus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdNetworkAdapter.h"
#include "ads/AppOpenAds.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdService.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

// Fixture with an engine stepped in 0.1 s frames and one object, in the persistent scene, that
// carries the adapter. SetUp leaves the adverts uninitialised, so a test can choose fills,
// settings or the splash flag first and then call Start(), whose loads see those choices.
class AdapterTest : public EngineFixture {
 protected:
  static constexpr float kStep = 0.1f;

  AdapterTest() : EngineFixture(kStep) {}

  void SetUp() override {
    Registry::Global().Register<AdNetworkAdapter>("AdNetworkAdapter");
    Registry::Global().Register<AppOpenAds>("AppOpenAds");
    StartEngine();
    ads_ = engine_->scenes().persistentScene()->CreateObject("AdNetwork");
    adapter_ = ads_->AddComponent<AdNetworkAdapter>();
  }
  void TearDown() override {
    // The flag is static, and a test may point it at a lambda that captures one of its own locals
    // by reference. Clearing it here keeps a later test from calling into a stack frame that is
    // gone.
    AdNetworkAdapter::splashFlag = nullptr;
    EngineFixture::TearDown();
  }

  // Starts the service and lets the first loads end.
  void Start() {
    AdService::Initialize();
    Seconds(1);
  }
  // Until the advert on show has closed and the game has the focus back.
  void UntilClosed() {
    while (AdNetwork::ShowingAny()) engine_->Frame(kStep);
  }
  // Finds by substring and keeps log order, so comparing the whole result checks the sequence as
  // well as the count. The lines are copied into strings, and the result no longer depends on the
  // log's storage.
  std::vector<std::string> LinesWith(const std::string& text) const {
    std::vector<std::string> found;
    for (std::string_view line : Log::Lines()) {
      if (line.find(text) != std::string::npos) found.emplace_back(line);
    }
    return found;
  }

  GameObject* ads_ = nullptr;
  AdNetworkAdapter* adapter_ = nullptr;
};

TEST_F(AdapterTest, InitialisingLoadsRewardedThenInterstitialTiersInOrderOnce) {
  Start();
  // The second call must start no load: the list below holds exactly six lines, three tiers for
  // each of the two kinds, and a repeat would add more.
  AdService::Initialize();
  Seconds(1);
  EXPECT_EQ(LinesWith("Ads: loading"),
            (std::vector<std::string>{
                "Ads: loading rewarded video rewarded-high",
                "Ads: loading rewarded video rewarded-medium",
                "Ads: loading rewarded video rewarded-low", "Ads: loading interstitial inter-high",
                "Ads: loading interstitial inter-medium", "Ads: loading interstitial inter-low"}));
  EXPECT_TRUE(AdService::IsInterstitialReady());
  EXPECT_TRUE(AdService::IsRewardedReady());
}

TEST_F(AdapterTest, ChildDirectedByDefaultWithConsentNotAssumed) {
  Start();
  const RequestConfiguration& rc = AdNetwork::requestConfiguration();
  EXPECT_EQ(rc.childDirectedTreatment, RequestConfiguration::Tag::Yes);
  EXPECT_EQ(rc.underAgeOfConsent, RequestConfiguration::Tag::Yes);
  EXPECT_EQ(rc.maxAdContentRating, "G");
  // "1" stands for consent not given; the next test gets "0" once the setting says "accepted".
  EXPECT_EQ(AdNetwork::consentString(), "1");
}

TEST_F(AdapterTest, NotChildDirectedLeavesTheTagsUnspecifiedAndAcceptedConsentIsZero) {
  AdSettings settings;
  settings.childDirected = false;
  settings.consent = "accepted";
  // Configured before Start(), so the changed settings are in place when the service initialises.
  AdNetwork::Configure(settings);
  Start();
  const RequestConfiguration& rc = AdNetwork::requestConfiguration();
  EXPECT_EQ(rc.childDirectedTreatment, RequestConfiguration::Tag::Unspecified);
  EXPECT_EQ(rc.maxAdContentRating, "");
  EXPECT_EQ(AdNetwork::consentString(), "0");
  EXPECT_EQ(AdNetwork::privacyOptOutString(), "1");
}

TEST_F(AdapterTest, AShowUsesTheHighTierAndAtOnceLoadsItAgain) {
  Start();
  AdService::ShowInterstitial();
  EXPECT_EQ(AdNetwork::showingUnit(), "inter-high");
  // One load from Start() and one from the show itself, with no frame stepped in between. The
  // medium tier was not used, so it stays at its single load.
  EXPECT_EQ(AdNetwork::Loads("inter-high"), 2);
  EXPECT_EQ(AdNetwork::Loads("inter-medium"), 1);
}

// The two fail flags behave differently: a good medium load clears medFail, but highFail stays set
// after the high tier has loaded again. From then on the medium tier serves the shows.
TEST_F(AdapterTest, AfterOneHighFailureReadinessAndShowsUseTheMediumTier) {
  AdNetwork::SetUnitFill("inter-high", false);
  AdNetwork::SetUnitFill("inter-medium", false);
  Start();
  EXPECT_TRUE(adapter_->highFail);
  EXPECT_TRUE(adapter_->medFail);
  EXPECT_TRUE(AdService::IsInterstitialReady());     // the low tier decides now
  // The high and medium failures each raised this counter, and the low tier's success then put it
  // back to 0. One good tier therefore wipes out the failures of the others.
  EXPECT_EQ(adapter_->currentRetryInterstitial, 0);  // the low load resets the shared counter
  // The timed reloads come 30 s later; now both fill.
  AdNetwork::SetUnitFill("inter-high", true);
  AdNetwork::SetUnitFill("inter-medium", true);
  // One second past the 30 s delay, which gives the reloads time to start and to end.
  Seconds(31);
  EXPECT_TRUE(adapter_->highFail);  // nothing clears it
  EXPECT_FALSE(adapter_->medFail);
  EXPECT_TRUE(adapter_->interstitial(AdNetworkAdapter::kHigh)->IsLoaded());
  EXPECT_TRUE(AdService::IsInterstitialReady());
  EXPECT_EQ(adapter_->currentRetryInterstitial, 0);
  // The high tier is loaded at this point, as checked above, yet the show goes to the medium one
  // because highFail still holds.
  AdService::ShowInterstitial();
  EXPECT_EQ(AdNetwork::showingUnit(), "inter-medium");
}

TEST_F(AdapterTest, TenFailuresInARowStopTheTimedReloadsUntilThePlayerComesBack) {
  AdNetwork::SetKindFill(AdKind::Interstitial, false, true);
  AdNetwork::SetKindFill(AdKind::Rewarded, false, true);
  Start();
  EXPECT_EQ(adapter_->currentRetryInterstitial, 3);  // one per tier, one shared counter
  EXPECT_EQ(adapter_->currentRetryRewardedVideo, 3);
  // Long enough to reach the limit. Only one rewarded tier is on the timer, so that counter climbs
  // from 3 by one per reload and needs seven more failures. The interstitial counter rises by one
  // for each failing tier and must still end at exactly 10, which is no multiple of three.
  Seconds(400);
  EXPECT_EQ(adapter_->currentRetryInterstitial, 10);
  EXPECT_EQ(adapter_->currentRetryRewardedVideo, 10);
  // Counts taken once the limit is reached. The checks below compare against them, so they do not
  // depend on how many reloads it took to get there.
  const int highLoads = AdNetwork::Loads("inter-high");
  const int rewardedLoads = AdNetwork::Loads("rewarded-high");
  const int lowLoads = AdNetwork::Loads("inter-low");
  // Four times the 30 s delay: a timer still running would show up as a further load.
  Seconds(120);
  EXPECT_EQ(AdNetwork::Loads("inter-high"), highLoads);
  EXPECT_EQ(AdNetwork::Loads("rewarded-high"), rewardedLoads);
  // Only the high rewarded tier is reloaded on the timer.
  EXPECT_EQ(AdNetwork::Loads("rewarded-medium"), 1);
  // Coming back reloads without regard to the limit, but not evenly: of the interstitials the high
  // tier loads and the low one does not, while all three rewarded tiers load once more.
  engine_->SendFocus(true);
  EXPECT_EQ(AdNetwork::Loads("inter-high"), highLoads + 1);
  EXPECT_EQ(AdNetwork::Loads("inter-low"), lowLoads);
  EXPECT_EQ(AdNetwork::Loads("rewarded-high"), rewardedLoads + 1);
  EXPECT_EQ(AdNetwork::Loads("rewarded-medium"), 2);
  EXPECT_EQ(AdNetwork::Loads("rewarded-low"), 2);
}

TEST_F(AdapterTest, TheTimedReloadCountsGameTime) {
  AdNetwork::SetUnitFill("inter-low", false);
  Start();
  Time::SetTimeScale(0);
  // Frames go on for 40 s, longer than the 30 s delay, but at time scale 0 no game time passes and
  // the reload must not come due.
  Seconds(40);
  EXPECT_EQ(AdNetwork::Loads("inter-low"), 1);
  Time::SetTimeScale(1);
  // Enough for the second load, because the part of Start()'s second that followed the failure
  // already counted towards the 30 s.
  Seconds(30);
  EXPECT_EQ(AdNetwork::Loads("inter-low"), 2);
}

TEST_F(AdapterTest, TheRewardedHandlerRunsOneFrameAfterTheFocusComesBack) {
  struct Case {
    bool watched;
    bool completed;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    // Both cases run on the same engine. On the second pass this call's one second of frames also
    // gives the high unit, used up by the first pass, time to be loaded again.
    Start();
    AdNetwork::SetRewardedCompletes(c.watched);
    std::vector<std::string> calls;
    AdService::ShowRewarded([&](bool completed, const std::string& advertiser) {
      calls.push_back(advertiser + (completed ? " completed" : " not completed"));
    });
    EXPECT_EQ(AdNetwork::showingUnit(), "rewarded-high");
    UntilClosed();
    // The advert has closed here, but its handler is still waiting; the single frame that follows
    // runs it.
    EXPECT_TRUE(calls.empty());
    Frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{c.completed ? "simulated completed"
                                                          : "simulated not completed"});
    // Ten more frames would reveal a handler that was kept and run twice.
    Frames(10);
    EXPECT_EQ(calls.size(), 1u);
    // The log is not emptied between the passes, so the line is found once after the first case
    // and twice after the second.
    EXPECT_EQ(LinesWith("High reward showing").size(), c.watched ? 1u : 2u);
  }
}

TEST_F(AdapterTest, APlayerWhoClosesTheVideoEarlyGetsCompletedFalse) {
  Start();
  // Starts as true, so the false expected at the end can only have come from the handler.
  bool result = true;
  int calls = 0;
  AdService::ShowRewarded([&](bool completed) {
    result = completed;
    ++calls;
  });
  // Three frames are 0.3 s into the video, well before it would end by itself.
  Frames(3);
  AdNetwork::CloseShowing();
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(result);
}

TEST_F(AdapterTest, TheInterstitialClosedHandlerRunsOneFrameAfterTheFocusAndNeverAgain) {
  Start();
  int plain = 0;
  std::string from;
  AdService::ShowInterstitial([&] { ++plain; });
  UntilClosed();
  EXPECT_EQ(plain, 0);
  Frames(1);
  EXPECT_EQ(plain, 1);
  // Gives the reload started by the first show time to end, so that the next show finds an advert.
  Seconds(1);
  // The next show brings its own handler: the earlier one does not run for it.
  AdService::ShowInterstitial([&](const std::string& advertiser) { from = advertiser; });
  UntilClosed();
  Frames(1);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(from, "simulated");
}

TEST_F(AdapterTest, NothingLoadedShowsNothingAndCallsNothing) {
  AdNetwork::SetKindFill(AdKind::Rewarded, false, true);
  Start();
  bool called = false;
  AdService::ShowRewarded([&](bool, const std::string&) { called = true; });
  EXPECT_FALSE(AdNetwork::ShowingAny());
  // Regaining the focus is what leads to a waiting handler being run. Sending it here proves that
  // the handler was dropped with the refused show and not kept for later.
  engine_->SendFocus(true);
  Frames(2);
  EXPECT_FALSE(called);
}

TEST_F(AdapterTest, WhileTheSplashFlagHoldsEveryTierLoadsItsSplashUnit) {
  bool splash = true;
  // The flag is a function asked again as loads are made, not a value read once, which is why
  // changing the local further down takes effect.
  AdNetworkAdapter::splashFlag = [&] { return splash; };
  Start();
  EXPECT_EQ(AdNetwork::Loads("inter-splash-high"), 1);
  EXPECT_EQ(AdNetwork::Loads("inter-splash-medium"), 1);
  EXPECT_EQ(AdNetwork::Loads("inter-splash-low"), 1);
  EXPECT_EQ(AdNetwork::Loads("inter-high"), 0);
  splash = false;
  // The unit is chosen when loading, not when showing: the splash unit loaded earlier still goes
  // on show, while the reload that follows the show already asks for the ordinary one.
  AdService::ShowInterstitial();
  EXPECT_EQ(AdNetwork::showingUnit(), "inter-splash-high");
  EXPECT_EQ(AdNetwork::Loads("inter-high"), 1);
}

TEST_F(AdapterTest, TheStandardBannerIsReusedAndMovesDownTheTiersOnFailure) {
  Start();
  std::vector<bool> results;
  auto record = [&](bool shown, BannerPosition, BannerType) { results.push_back(shown); };
  using P = BannerPosition;
  using T = BannerType;
  AdService::ShowBanner(P::TopRight, T::Banner, record);
  ASSERT_NE(adapter_->banner(), nullptr);
  EXPECT_EQ(adapter_->banner()->unit(), "banner-high");
  EXPECT_EQ(adapter_->banner()->size(), AdSize::Banner());
  EXPECT_EQ(adapter_->banner()->position(), BannerPosition::TopRight);
  Seconds(1);
  EXPECT_TRUE(AdNetwork::BannerVisible(AdKind::Banner));
  EXPECT_TRUE(adapter_->bannerLoadedhigh);
  AdService::HideBanner();
  EXPECT_FALSE(AdNetwork::BannerVisible(AdKind::Banner));
  AdService::ShowBanner(P::TopRight, T::Banner, record);
  // Visible with no frame stepped, and the load count stays at 1: hiding keeps the loaded view,
  // and asking again for the same type only shows it.
  EXPECT_TRUE(AdNetwork::BannerVisible(AdKind::Banner));
  EXPECT_EQ(AdNetwork::Loads("banner-high"), 1);
  // The callback reports each request, including the second one, which needed no load.
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  // Another type loads anew; a failure drops the view and the next request goes a tier down.
  AdNetwork::SetUnitFill("banner-high", false);
  AdService::ShowBanner(P::TopRight, T::SmartBanner, record);
  Seconds(1);
  // The failed request does not try the next tier by itself. It leaves no view and sets the flag,
  // and the following ShowBanner starts at the medium tier.
  EXPECT_EQ(adapter_->banner(), nullptr);
  EXPECT_TRUE(adapter_->highFailbanner);
  EXPECT_EQ(results.back(), false);
  AdService::ShowBanner(P::TopRight, T::SmartBanner, record);
  EXPECT_EQ(adapter_->banner()->unit(), "banner-medium");
}

// Adds the app-open component beside the adapter. It loads on its own timer, so these tests need
// Start() only when they want another kind of advert as well.
class AppOpenTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    appOpen_ = ads_->AddComponent<AppOpenAds>();
  }
  AppOpenAds* appOpen_ = nullptr;
};

TEST_F(AppOpenTest, TheFirstLoadComesAfterOneSecondAndAShowRunsItsCourse) {
  // Nine frames make 0.9 s, just short of the one-second wait; two more make 1.1 s, past it even
  // if the sum of the 0.1 s steps is slightly off.
  Frames(9);
  EXPECT_EQ(AdNetwork::Loads("appopen"), 0);
  Frames(2);
  EXPECT_EQ(AdNetwork::Loads("appopen"), 1);
  EXPECT_FALSE(AdService::IsAppOpenAdLoaded());
  Seconds(0.6);
  EXPECT_TRUE(AdService::IsAppOpenAdLoaded());
  AdService::ShowAppOpenAdIfLoaded();
  EXPECT_TRUE(AdNetwork::Showing(AdKind::AppOpen));
  Frames(1);
  EXPECT_TRUE(appOpen_->isShowingAd);
  EXPECT_EQ(LinesWith("Displayed app open ad").size(), 1u);
  UntilClosed();
  EXPECT_FALSE(appOpen_->isShowingAd);
  EXPECT_EQ(LinesWith("Closed app open ad").size(), 1u);
  // A shown advert is used up: closing it leaves nothing loaded and starts the second load.
  EXPECT_FALSE(AdService::IsAppOpenAdLoaded());
  EXPECT_EQ(AdNetwork::Loads("appopen"), 2);
}

TEST_F(AppOpenTest, TheTestSwitchLoadsTheNetworksTestUnitAndFailuresAreLogged) {
  // Set before the first second has passed, so the first load already picks the test unit.
  appOpen_->isTest = true;
  AdNetwork::SetUnitFill("appopen-test", false);
  Seconds(2);
  EXPECT_EQ(AdNetwork::Loads("appopen-test"), 1);
  EXPECT_EQ(LinesWith("Failed to load the ad. (reason: No fill.)").size(), 1u);
  AdService::ShowAppOpenAdIfLoaded();
  EXPECT_FALSE(AdNetwork::ShowingAny());
}

TEST_F(AppOpenTest, AnAdvertThatCannotBeShownIsDroppedAndTheNextLoads) {
  Seconds(2);
  // The app-open advert is loaded by now; this loads the interstitial that will stand in its way.
  Start();
  AdService::ShowInterstitial();
  ASSERT_TRUE(AdNetwork::Showing(AdKind::Interstitial));
  AdService::ShowAppOpenAdIfLoaded();
  Frames(1);
  EXPECT_EQ(LinesWith("Failed to present the ad (reason: Another ad is on show.)").size(), 1u);
  // Failing to present counts as using the advert: it is dropped and a new load begins, making
  // two.
  EXPECT_FALSE(AdService::IsAppOpenAdLoaded());
  EXPECT_EQ(AdNetwork::Loads("appopen"), 2);
}

}  // namespace
}  // namespace ts
