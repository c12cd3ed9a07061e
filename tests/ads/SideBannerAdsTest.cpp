// The medium-rectangle waterfall against the simulated network: tier order, the flags that move
// it on for the rest of the run, view reuse through hide and show, and the failure path.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/SideBannerAds.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdService.h"
#include "platform/ads/BannerView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

// Runs the component alone on a scripted network, where a unit fills only if the test says so.
// Loads take 0.5 s, which leaves a moment to look at a pending view before ShowAndLoad's full
// second is over.
class SideBannerAdsTest : public EngineFixture {
 protected:
  SideBannerAdsTest() : EngineFixture(0.1f) {}

  void SetUp() override {
    StartEngine();
    AdNetwork::StartScripted();
    AdNetwork::SetDelay(0.5);
    banner_ =
        engine_->scenes().persistentScene()->CreateObject("Ads")->AddComponent<SideBannerAds>();
  }

  void Fill(const std::string& unit, bool fills) { AdNetwork::SetUnitFill(unit, fills); }
  // Asks for the banner and lets its load end.
  void ShowAndLoad() {
    banner_->ShowBannerMRECT();
    Seconds(1);
  }
  bool Visible() const { return AdNetwork::BannerVisible(AdKind::MediumRectangle); }

  SideBannerAds* banner_ = nullptr;
};

TEST_F(SideBannerAdsTest, TheFirstShowLoadsTheHighTierAsAMediumRectangleAtTheBottomLeft) {
  Fill("mrec-high", true);
  EXPECT_EQ(SideBannerAds::Instance, banner_);
  banner_->ShowBannerMRECT();
  const BannerView* view = banner_->bannerAdView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->unit(), "mrec-high");
  EXPECT_TRUE(view->size().isMediumRectangle());
  EXPECT_EQ(view->position(), BannerPosition::BottomLeft);
  EXPECT_FALSE(Visible()) << "nothing on screen before the load ends";
  Seconds(1);
  EXPECT_TRUE(Visible()) << "a loaded view shows itself";
  EXPECT_EQ(AdNetwork::Loads("mrec-high"), 1);
}

TEST_F(SideBannerAdsTest, HideAndShowAgainReuseTheViewWithoutANewLoad) {
  Fill("mrec-high", true);
  ShowAndLoad();
  // Kept to compare by address: the same pointer after hide and show, with the load count still 1,
  // means that the view was reused and not rebuilt.
  const BannerView* view = banner_->bannerAdView();
  banner_->HideBannerMRECT();
  EXPECT_FALSE(Visible());
  EXPECT_FALSE(AdService::mediumRectangleShown());
  banner_->ShowBannerMRECT();
  EXPECT_TRUE(Visible()) << "shown again at once";
  EXPECT_EQ(banner_->bannerAdView(), view);
  EXPECT_EQ(AdNetwork::Loads("mrec-high"), 1);
}

TEST_F(SideBannerAdsTest, AShowWhileTheLoadIsPendingKeepsThatLoad) {
  Fill("mrec-high", true);
  banner_->ShowBannerMRECT();
  banner_->HideBannerMRECT();
  // Comes before any frame has run, so the first load is still pending. It must neither start a
  // second load nor leave the view hidden by the call above.
  banner_->ShowBannerMRECT();
  Seconds(1);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(AdNetwork::Loads("mrec-high"), 1);
}

TEST_F(SideBannerAdsTest, AFailedTierIsDroppedForTheRestOfTheRun) {
  Fill("mrec-medium", true);
  // One show tries one tier. The high unit fails here, the view goes and the flag is set; the
  // medium unit is not asked until the next show.
  ShowAndLoad();
  EXPECT_TRUE(banner_->highFail);
  EXPECT_EQ(banner_->bannerAdView(), nullptr) << "a failed view is destroyed";
  EXPECT_FALSE(Visible());
  EXPECT_TRUE(AdNetwork::Banners().empty());
  EXPECT_TRUE(Logged("SideBannerAds: the high tier failed to load"));

  ShowAndLoad();
  EXPECT_TRUE(Visible());
  EXPECT_EQ(banner_->bannerAdView()->unit(), "mrec-medium");
  // The high unit could fill from now on, but highFail is not cleared, so its load count must stay
  // at 1. The medium count stays at 1 as well, since the show after the hide reuses the view.
  Fill("mrec-high", true);
  banner_->HideBannerMRECT();
  ShowAndLoad();
  EXPECT_EQ(AdNetwork::Loads("mrec-high"), 1) << "the high tier is not asked again";
  EXPECT_EQ(AdNetwork::Loads("mrec-medium"), 1);
}

TEST_F(SideBannerAdsTest, TheLowTierIsTriedOnEveryShowThatFindsNoViewAndKeepsTheFlags) {
  // The first show spends the high tier and the second the medium one. Shows three to five each
  // ask the low tier, hence its 3 loads; it has no flag that would stop it.
  for (int show = 0; show < 5; ++show) ShowAndLoad();
  EXPECT_TRUE(banner_->highFail);
  EXPECT_TRUE(banner_->medFail);
  EXPECT_EQ(AdNetwork::Loads("mrec-high"), 1);
  EXPECT_EQ(AdNetwork::Loads("mrec-medium"), 1);
  EXPECT_EQ(AdNetwork::Loads("mrec-all"), 3);
  Fill("mrec-all", true);
  ShowAndLoad();
  EXPECT_TRUE(Visible());
  EXPECT_EQ(banner_->bannerAdView()->unit(), "mrec-all");
}

TEST_F(SideBannerAdsTest, TheResultCallbackIsCalledOnceWithTheOutcome) {
  struct Case {
    bool fills;
    bool shown;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    Fill("mrec-high", c.fills);
    // The first case leaves this flag set. Without the reset the second case would skip the high
    // unit, the only one that fills, and report a failure.
    banner_->highFail = false;
    int calls = 0;
    // Starts as the opposite of the expected outcome, so a callback that never ran cannot pass.
    bool shown = !c.shown;
    banner_->ShowBanner(BannerPosition::TopLeftRectangle, BannerType::Banner,
                        [&](bool result, BannerPosition position, BannerType) {
                          ++calls;
                          shown = result;
                          EXPECT_EQ(position, BannerPosition::TopLeftRectangle);
                        });
    Seconds(1);
    // This show brings no callback. In the failing case it starts a load of its own on the next
    // tier, and the count must still be 1, so the earlier callback was not kept.
    banner_->ShowBannerMRECT();
    Seconds(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(SideBannerAdsTest, AnotherTypeReplacesTheViewAndTheLastOneMadeTakesOver) {
  Fill("mrec-high", true);
  ShowAndLoad();
  banner_->ShowBanner(BannerPosition::TopLeftRectangle, BannerType::SmartBanner, nullptr);
  ASSERT_NE(banner_->bannerAdView(), nullptr);
  // The smart banner sits at the top although the top-left rectangle was asked for.
  EXPECT_EQ(banner_->bannerAdView()->position(), BannerPosition::Top);
  EXPECT_EQ(AdNetwork::Banners().size(), 1u) << "the old view is destroyed";
  auto* second =
      engine_->scenes().persistentScene()->CreateObject("Ads2")->AddComponent<SideBannerAds>();
  // Instance follows the component added last, even while the first one is still alive.
  EXPECT_EQ(SideBannerAds::Instance, second);
}

}  // namespace
}  // namespace ts
