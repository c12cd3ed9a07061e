/*
 * Checks how an interstitial request, its notice panel and the medium rectangle follow one
 * another. Each test starts a scene through the fixture, which leaves the ad network without fill
 * unless the callback sets it, then asks for an advert, steps frames and reads the panel, the
 * rectangle and the network's shown count. A test that wants an advert must also wait for the
 * first loads before it asks.
 */
#include "FrontendFixture.h"
#include "ads/AdShowInterstitial.h"
#include "ads/SideBannerAds.h"
#include "platform/core/Time.h"

namespace ts {
namespace {

using AdvertsTest = FrontendFixture;

TEST_F(AdvertsTest, WithNothingReadyTheRectangleComesAtOnceAndNoNotice) {
  Start("MainMenu");
  AdShowInterstitial* ads = AdShowInterstitial::instance;
  ASSERT_NE(ads, nullptr);
  ads->Show_Interstitial(false);
  EXPECT_FALSE(AdService::mediumRectangleShown());
  ads->Show_Interstitial(true);
  EXPECT_TRUE(AdService::mediumRectangleShown());
  EXPECT_FALSE(ads->adShowPanel->activeSelf());
  Seconds(1);
  EXPECT_EQ(InterstitialsShown(), 0);
}

TEST_F(AdvertsTest, TheNoticeRunsOnRealTimeWhileTheGameIsPaused) {
  Start("MainMenu", [] { AdService::SetInterstitialReady(true); });
  WaitForAdverts();
  AdShowInterstitial* ads = AdShowInterstitial::instance;
  Time::SetTimeScale(0);
  ads->Show_Interstitial(true);
  EXPECT_TRUE(ads->adShowPanel->activeSelf());
  EXPECT_FALSE(AdService::mediumRectangleShown()) << "the rectangle follows the advert";
  // At 60 frames a second this is 42 frames and the next step 12 more, so the notice has to end
  // between 0.7 and 0.9 s although the time scale is 0.
  Seconds(0.7);
  EXPECT_EQ(InterstitialsShown(), 0);
  Seconds(0.2);
  EXPECT_FALSE(ads->adShowPanel->activeSelf());
  EXPECT_EQ(InterstitialsShown(), 1);
  EXPECT_TRUE(AdService::mediumRectangleShown());
}

// Screens ask the ad service; the shared notice answers while it lives, and once it is gone a
// request shows nothing rather than reaching a component that no longer exists.
TEST_F(AdvertsTest, TheAdServiceRequestGoesThroughTheSharedNoticeWhileItLives) {
  Start("MainMenu", [] { AdService::SetInterstitialReady(true); });
  WaitForAdverts();
  AdShowInterstitial* ads = AdShowInterstitial::instance;
  ASSERT_NE(ads, nullptr);
  AdService::RequestInterstitial(false);
  EXPECT_TRUE(ads->adShowPanel->activeSelf());
  Seconds(1);
  EXPECT_EQ(InterstitialsShown(), 1);

  GameObject::Destroy(ads->gameObject());
  Frames(1);
  ASSERT_EQ(AdShowInterstitial::instance, nullptr);
  // One interstitial is already counted from the first half, so a final count still at 1 shows
  // that neither request below added another.
  AdService::RequestInterstitial(true);
  AdService::RequestAppOpen();
  Seconds(1);
  EXPECT_FALSE(AdService::mediumRectangleShown());
  EXPECT_EQ(InterstitialsShown(), 1);
}

TEST_F(AdvertsTest, TheBannerComponentShowsAndHidesTheRectangle) {
  Start("Splash");
  ASSERT_NE(SideBannerAds::Instance, nullptr);
  SideBannerAds::Instance->ShowBannerMRECT();
  EXPECT_TRUE(AdService::mediumRectangleShown());
  SideBannerAds::Instance->HideBannerMRECT();
  EXPECT_FALSE(AdService::mediumRectangleShown());
}

}  // namespace
}  // namespace ts
