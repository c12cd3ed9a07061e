// The simulated ad network: loads that take their delay, fill by unit and by kind, full-screen
// adverts that take the focus and give it back, banner views, and the config it reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdService.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

// Writes every focus and pause notice the game gets, in order.
class NoticeJournal : public Component {
 public:
  std::vector<std::string> notices;
  void OnApplicationFocus(bool focused) override {
    notices.push_back(focused ? "focus gained" : "focus lost");
  }
  void OnApplicationPause(bool paused) override {
    notices.push_back(paused ? "pause" : "resume");
    // The flag has to be read inside the callback: once the resume has been delivered it is down
    // again, so a test that asked afterwards would see false for an advert's resume too.
    if (!paused) resumesFromAdvert.push_back(AdService::returningFromAdvert());
  }
  // For each resume: whether it came from an advert's close.
  std::vector<bool> resumesFromAdvert;
};

// Runs the network on a fixed step with a journal listening in the persistent scene. Results reach
// a test by two routes: what the advert objects raise goes to events_, and what the game as a
// whole is told goes to the journal. Most outcomes arrive on a later frame, so a test acts, runs
// frames and then looks.
class AdNetworkTest : public EngineFixture {
 protected:
  // The frame counts in the tests rest on this step: the built-in load delay is 0.5 s, so
  // Frames(5) is just enough to finish a load. A change here shifts the loading, closing and flag
  // times below.
  static constexpr float kStep = 0.1f;

  AdNetworkTest() : EngineFixture(kStep) {}

  void SetUp() override {
    StartEngine();
    journal_ =
        engine_->scenes().persistentScene()->CreateObject("Journal")->AddComponent<NoticeJournal>();
    Frames(1);  // the journal starts, so it takes part in the frame
  }

  // An interstitial of `unit` that records its events.
  std::unique_ptr<InterstitialAd> Interstitial(const std::string& unit) {
    // Handlers are added before the advert is handed out, so they are in place for its first Load.
    // They all write to the one events_ list without naming the unit; a test with two adverts
    // tells them apart by the order of the entries.
    auto ad = std::make_unique<InterstitialAd>(unit);
    ad->onAdLoaded.Add(this, [this] { events_.push_back("loaded"); });
    ad->onAdFailedToLoad.Add(
        this, [this](const AdError& e) { events_.push_back("failed: " + e.message); });
    ad->onAdOpened.Add(this, [this] { events_.push_back("opened"); });
    ad->onAdClosed.Add(this, [this] { events_.push_back("closed"); });
    ad->onAdFailedToShow.Add(
        this, [this](const AdError& e) { events_.push_back("not shown: " + e.message); });
    return ad;
  }

  NoticeJournal* journal_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(AdNetworkTest, ALoadEndsAfterItsDelayOfRealTimeEvenWithTheGameStopped) {
  // Set before the load, so the whole wait passes at time scale 0. A delay counted in game time
  // would never end here.
  Time::SetTimeScale(0);
  auto ad = Interstitial("inter-high");
  ad->Load(AdRequest{});
  EXPECT_TRUE(ad->loading());
  Frames(4);  // 0.4 s
  EXPECT_TRUE(events_.empty());
  Frames(1);  // 0.5 s
  EXPECT_EQ(events_, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(AdNetwork::Loads("inter-high"), 1);
}

TEST_F(AdNetworkTest, NoDelayEndsTheLoadOnTheNextFrame) {
  AdNetwork::SetDelay(0);
  auto ad = Interstitial("inter-high");
  ad->Load(AdRequest{});
  // Load does not finish inside the call even at zero delay, so a caller has to wait for the event
  // or for the next frame.
  EXPECT_FALSE(ad->IsLoaded());
  Frames(1);
  EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdNetworkTest, AScriptStartsWithEveryUnitFailingUntilItSaysOtherwise) {
  // This turns every unit to failing, so the exception for inter-medium is made after it.
  AdNetwork::StartScripted();
  AdNetwork::SetUnitFill("inter-medium", true);
  auto high = Interstitial("inter-high");
  auto medium = Interstitial("inter-medium");
  high->Load(AdRequest{});
  medium->Load(AdRequest{});
  Frames(5);
  // Both loads have the same delay, and their results come in the order the loads were asked for.
  EXPECT_EQ(events_, (std::vector<std::string>{"failed: No fill.", "loaded"}));
  EXPECT_FALSE(high->IsLoaded());
  EXPECT_TRUE(medium->IsLoaded());
}

TEST_F(AdNetworkTest, TheFailureTellsTheUnitAndAttemptAndNothingAboutThePlayer) {
  AdNetwork::SetUnitFill("rewarded-low", false);
  RewardedAd ad("rewarded-low");
  AdError error;
  ad.onAdFailedToLoad.Add(this, [&](const AdError& e) { error = e; });
  ad.Load(AdRequest{});
  ad.Load(AdRequest{});  // the second replaces the first: one event
  Frames(5);
  EXPECT_EQ(error.message, "No fill.");
  // The load number agrees with Loads below: the replaced first load still counts as an attempt,
  // although it never reports.
  EXPECT_EQ(error.responseInfo, "{ network: simulated, unit: rewarded-low, load: 2 }");
  EXPECT_EQ(AdNetwork::Loads("rewarded-low"), 2);
}

TEST_F(AdNetworkTest, NoneForAKindTakesBackWhatItHoldsAndItsUnitsStopFilling) {
  auto inter = Interstitial("inter-splash-low");
  RewardedAd rewarded("rewarded-high");
  inter->Load(AdRequest{});
  rewarded.Load(AdRequest{});
  Frames(5);
  ASSERT_TRUE(inter->IsLoaded());
  // Two effects are checked: the interstitial already loaded is withdrawn, and inter-high, which
  // this test never loaded, stops filling as well. The rewarded kind keeps both its loaded video
  // and its filling units.
  AdService::SetInterstitialReady(false);
  EXPECT_FALSE(inter->IsLoaded());
  EXPECT_TRUE(rewarded.IsLoaded());
  EXPECT_FALSE(AdNetwork::UnitFills("inter-high"));
  EXPECT_TRUE(AdNetwork::UnitFills("rewarded-medium"));
  // "fail" keeps what is loaded.
  AdNetwork::SetKindFill(AdKind::Rewarded, false, false);
  EXPECT_TRUE(rewarded.IsLoaded());
  EXPECT_FALSE(AdNetwork::UnitFills("rewarded-medium"));
}

TEST_F(AdNetworkTest, AShownAdvertTakesTheFocusOnTheNextFrameAndGivesItBackWhenItCloses) {
  auto ad = Interstitial("inter-high");
  ad->Load(AdRequest{});
  Frames(5);
  // Drops the "loaded" entry, so the lists below hold only what showing the advert raises.
  events_.clear();
  // Show takes effect in two stages. The advert is spent and counted as showing at once, while the
  // opened event and the notices to the game wait for the next frame.
  ad->Show();
  EXPECT_TRUE(AdNetwork::Showing(AdKind::Interstitial));
  EXPECT_FALSE(ad->IsLoaded());  // used up
  EXPECT_TRUE(journal_->notices.empty());
  Frames(1);
  EXPECT_EQ(events_, std::vector<std::string>{"opened"});
  EXPECT_EQ(journal_->notices, (std::vector<std::string>{"focus lost", "pause"}));
  // With the frame above this makes 19 frames, or 1.9 s, and the advert is still up. Two more make
  // 2.1 s and it has closed, so the checks sit one step either side of 2 s and do not hang on
  // rounding.
  Frames(18);  // 1.9 s on show
  EXPECT_TRUE(AdNetwork::ShowingAny());
  Frames(2);
  EXPECT_FALSE(AdNetwork::ShowingAny());
  EXPECT_EQ(events_, (std::vector<std::string>{"opened", "closed"}));
  // The notices mirror each other: focus goes before the pause, and comes back after the resume.
  // Game code that handles focus gained can count on the resume having been delivered.
  EXPECT_EQ(journal_->notices,
            (std::vector<std::string>{"focus lost", "pause", "resume", "focus gained"}));
  EXPECT_EQ(AdNetwork::Shown("inter-high"), 1);
  // That resume was the advert's; one the platform sends (the player coming back) is not.
  engine_->SendPause(false);
  EXPECT_EQ(journal_->resumesFromAdvert, (std::vector<bool>{true, false}));
  EXPECT_FALSE(AdService::returningFromAdvert());
}

TEST_F(AdNetworkTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    bool completes;
    bool closeEarly;
    int rewards;
  };
  // The three cases are a video that runs to its end, one the network is told not to complete, and
  // one that would complete but is closed after two frames. Only the first pays, and it pays once.
  for (const Case c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
    AdNetwork::SetRewardedCompletes(c.completes);
    RewardedAd ad("rewarded-high");
    int rewards = 0;
    bool closed = false;
    ad.onUserEarnedReward.Add(this, [&](const AdReward&) { ++rewards; });
    ad.onAdClosed.Add(this, [&] { closed = true; });
    ad.Load(AdRequest{});
    Frames(5);
    ad.Show();
    // The advert opens on the frame after Show, so these frames make sure it is really on show
    // before CloseShowing is called.
    Frames(2);
    if (c.closeEarly) AdNetwork::CloseShowing();
    // Six seconds outlast the video, so the closed event is expected in every case, paid or not.
    Frames(60);
    EXPECT_TRUE(closed);
    EXPECT_EQ(rewards, c.rewards) << "completes " << c.completes << ", closed early "
                                  << c.closeEarly;
  }
}

TEST_F(AdNetworkTest, OneAdvertAtATimeAndNoneThatHasNotLoaded) {
  auto first = Interstitial("inter-high");
  auto second = Interstitial("inter-medium");
  // Shown without a load: the refusal comes as an event, not from the call itself.
  second->Show();
  Frames(1);
  EXPECT_EQ(events_, std::vector<std::string>{"not shown: The ad has not loaded."});
  first->Load(AdRequest{});
  second->Load(AdRequest{});
  Frames(5);
  events_.clear();
  first->Show();
  // The first advert holds the screen from its Show call, before it has opened, so a second Show
  // in the same frame is already refused.
  second->Show();
  Frames(1);
  EXPECT_EQ(events_, (std::vector<std::string>{"opened", "not shown: Another ad is on show."}));
  // A refused show does not use the advert up, unlike one that goes on show, so it can be shown
  // later without another load.
  EXPECT_TRUE(second->IsLoaded());
}

TEST_F(AdNetworkTest, AnAdvertDestroyedWhileOnShowStaysUntilItClosesAndRaisesNothing) {
  auto ad = Interstitial("inter-high");
  ad->Load(AdRequest{});
  Frames(5);
  ad->Show();
  // Destroyed after Show but before the frame that opens it. The network must carry the showing on
  // without the object: the game still gets its notices, while "loaded", raised earlier, stays the
  // only event.
  ad.reset();
  Frames(1);
  EXPECT_EQ(journal_->notices, (std::vector<std::string>{"focus lost", "pause"}));
  Frames(20);
  EXPECT_FALSE(AdNetwork::ShowingAny());
  EXPECT_EQ(journal_->notices.back(), "focus gained");
  EXPECT_EQ(events_, std::vector<std::string>{"loaded"});
}

TEST_F(AdNetworkTest, ABannerDestroyedInItsOwnFailureHandlerIsSafe) {
  AdNetwork::SetUnitFill("mrec-high", false);
  auto view = std::make_unique<BannerView>("mrec-high", AdSize::MediumRectangle(),
                                           BannerPosition::BottomLeft);
  bool failed = false;
  view->onBannerAdLoadFailed.Add(this, [&](const AdError&) {
    failed = true;
    // This destroys the view while its own event is calling this lambda, so failed is set first.
    // Whatever raises the event must not touch the view once the handler returns.
    view.reset();
  });
  view->Load(AdRequest{});
  Frames(5);
  EXPECT_TRUE(failed);
  EXPECT_EQ(view, nullptr);
  // The destroyed view has also left the network's list, so later frames find no pointer to it.
  EXPECT_TRUE(AdNetwork::Banners().empty());
}

TEST_F(AdNetworkTest, ABannerIsOnScreenOnceLoadedAndHidesAndShowsWithoutLoading) {
  BannerView view("banner-high", AdSize::Banner(), BannerPosition::TopRight);
  view.Load(AdRequest{});
  EXPECT_FALSE(view.visible());
  // No Show call is needed: a loaded banner appears by itself.
  Frames(5);
  EXPECT_TRUE(view.visible());
  EXPECT_TRUE(AdNetwork::BannerVisible(AdKind::Banner));
  EXPECT_FALSE(AdNetwork::BannerVisible(AdKind::MediumRectangle));
  view.Hide();
  EXPECT_FALSE(AdNetwork::BannerVisible(AdKind::Banner));
  view.Show();
  EXPECT_TRUE(view.visible());
  EXPECT_EQ(AdNetwork::Loads("banner-high"), 1);
  // One showing is the banner's appearance after its load and the other is Show after Hide. The
  // load count stays at 1, so hiding and showing again asks the network for nothing new.
  EXPECT_EQ(AdNetwork::Shown("banner-high"), 2);
  EXPECT_EQ(view.kind(), AdKind::Banner);
  // The kind is known without any load.
  EXPECT_EQ(BannerView("mrec-all", AdSize::MediumRectangle(), BannerPosition::BottomLeft).kind(),
            AdKind::MediumRectangle);
}

TEST_F(AdNetworkTest, TheSizeHelpers) {
  EXPECT_EQ(AdSize::Banner(), (AdSize{320, 50}));
  EXPECT_EQ(AdSize::MediumRectangle(), (AdSize{300, 250}));
  // Only the width is checked for these two sizes; the height is left open.
  EXPECT_EQ(AdSize::SmartBanner().width, AdSize::kFullWidth);
  EXPECT_EQ(AdSize::CurrentOrientationAnchoredAdaptive(AdSize::kFullWidth).width,
            AdSize::kFullWidth);
}

TEST_F(AdNetworkTest, InitialisingReportsTheAdaptersOnTheNextFrame) {
  std::vector<AdapterStatus> reported;
  // The callback writes to a local by reference, and it runs on the next frame, so that frame has
  // to pass inside this test.
  AdNetwork::Initialize([&](const std::vector<AdapterStatus>& s) { reported = s; });
  EXPECT_TRUE(reported.empty());
  Frames(1);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_TRUE(reported[0].ready);
}

// Adds config files on disk to the advert fixture. Each written path is remembered, so that
// TearDown can delete it even when a test stops at a failed assertion.
class AdConfigTest : public AdNetworkTest {
 protected:
  std::string WriteConfig(const std::string& text) {
    // The process id keeps test programs running side by side from overwriting each other's file.
    // Within one process the name is the same each time, so a second call replaces the first
    // config.
    const auto path = std::filesystem::temp_directory_path() /
                      ("trackside-adconfig-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(path) << text;
    paths_.push_back(path);
    return path.string();
  }
  void TearDown() override {
    for (const auto& p : paths_) std::filesystem::remove(p);
    AdNetworkTest::TearDown();
  }
  std::vector<std::filesystem::path> paths_;
};

TEST_F(AdConfigTest, TheDefaultsArePrivacyPreserving) {
  const AdSettings& s = AdNetwork::settings();
  EXPECT_TRUE(s.childDirected);
  EXPECT_EQ(s.consent, "unset");
  EXPECT_EQ(AdNetwork::consentString(), "1");
  EXPECT_EQ(AdNetwork::privacyOptOutString(), "1");
  EXPECT_EQ(AdNetwork::requestConfiguration().childDirectedTreatment,
            RequestConfiguration::Tag::Unspecified);  // until the adapter sets it
}

TEST_F(AdConfigTest, UnitsFillAndDelayComeFromTheConfig) {
  // The config names only some settings. The rewarded units are replaced, the interstitial ones
  // keep their built-in names, and r1, which "fill" does not mention, fills.
  AdNetwork::ConfigureFromFile(WriteConfig(R"({"ads": {"delay": 1.5, "childDirected": false,
      "consent": "accepted", "units": {"rewarded": ["r1", "r2", "r3"]},
      "fill": {"r2": false}}})"));
  const AdSettings& s = AdNetwork::settings();
  EXPECT_DOUBLE_EQ(s.delay, 1.5);
  EXPECT_FALSE(s.childDirected);
  EXPECT_EQ(s.consent, "accepted");
  EXPECT_EQ(s.units.rewarded[1], "r2");
  EXPECT_EQ(s.units.interstitial[0], "inter-high");
  EXPECT_FALSE(AdNetwork::UnitFills("r2"));
  EXPECT_TRUE(AdNetwork::UnitFills("r1"));
}

TEST_F(AdConfigTest, ABadSettingIsLoggedAndChangesNothing) {
  // The delay of 2 is valid by itself, but it sits beside a banner list that is rejected. The
  // delay must stay at the built-in 0.5, which shows that a config is taken whole or not at all.
  const std::string path = WriteConfig(R"({"ads": {"delay": 2, "units": {"banner": ["a", "b"]}}})");
  AdNetwork::ConfigureFromFile(path);
  EXPECT_DOUBLE_EQ(AdNetwork::settings().delay, 0.5);
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_EQ(Log::Lines().back(),
            path + ": /ads/units/banner: not a valid advert setting; using the built-in ones");
}

TEST_F(AdNetworkTest, TheRecentAdvertFlagComesDown15SecondsOfGameTimeAfterTheLatestRequest) {
  // Runs frames until game time reaches the given second. The small allowance stops rounding in
  // the summed 0.1 s steps from adding an extra frame. It must not be called for a later time
  // while the time scale is 0, as game time would stand still and the loop would never end.
  auto at = [&](double seconds) {
    while (Time::time() + 1e-6 < seconds) engine_->Frame(kStep);
  };
  EXPECT_FALSE(AdService::recentAdvert());
  AdService::ShowInterstitial();  // nothing ready: the request still counts
  EXPECT_TRUE(AdService::recentAdvert());
  at(10);
  // Moves the lowering from about 15 s to 25 s, so the flag is still up at 15.2 and at 24.9, and
  // down at 25.1.
  AdService::ShowRewarded([](bool, const std::string&) {});
  at(15.2);
  EXPECT_TRUE(AdService::recentAdvert()) << "the request at 10 puts the lowering off";
  // Had this request counted, the flag would stay up until about 30.2 and the check at 25.1 would
  // fail.
  AdService::ShowRewarded([](bool) {});  // the one-argument video leaves it alone
  at(24.9);
  EXPECT_TRUE(AdService::recentAdvert());
  at(25.1);
  EXPECT_FALSE(AdService::recentAdvert()) << "15 s after the latest two-argument request";
  AdService::ShowRewarded([](bool) {});
  EXPECT_FALSE(AdService::recentAdvert()) << "nor does it raise a lowered flag";
  // Game time: while the time scale is 0 the 15 s stand still.
  AdService::ShowInterstitial();
  Time::SetTimeScale(0);
  Frames(300);
  Time::SetTimeScale(1);
  // The flag was raised at about 25.1, so it is due down at about 40.1 of game time. The 300
  // frames at scale 0 passed 30 s of real time, which would have lowered it long before if real
  // time counted.
  at(40);
  EXPECT_TRUE(AdService::recentAdvert());
  at(40.2);
  EXPECT_FALSE(AdService::recentAdvert());
}

TEST_F(AdNetworkTest, WithNoAdapterPluggedInNothingIsReadyAndNoHandlerRuns) {
  bool called = false;
  EXPECT_FALSE(AdService::IsInterstitialReady());
  EXPECT_FALSE(AdService::IsRewardedReady());
  EXPECT_FALSE(AdService::IsAppOpenAdLoaded());
  AdService::ShowRewarded([&](bool, const std::string&) { called = true; });
  AdService::ShowInterstitial([&] { called = true; });
  AdService::ShowAppOpenAdIfLoaded();
  // Ten seconds, far longer than the load delay, so a handler that was merely late would have run
  // by now.
  Frames(100);
  EXPECT_FALSE(called);
  EXPECT_FALSE(AdNetwork::ShowingAny());
  AdService::ShowBanner(BannerPosition::TopRight);
  // The service remembers that a banner was asked for, even though the network holds none. This
  // flag does not tell a caller that a banner is on screen.
  EXPECT_TRUE(AdService::bannerShown());
  EXPECT_TRUE(AdNetwork::Banners().empty());
}

}  // namespace
}  // namespace ts
