/*
 * Checks the steps that carry the player from one scene to the next: the splash, the loading
 * screen, the menu's fill bar and the adverts shown on the way, with the percent label and the
 * typed text beside them. Most timing tests step to just before a moment, check that nothing has
 * changed, then step past it. Where a load is held, TabToContinue has to be called before the
 * scene changes, and the change itself needs one more frame.
 */
#include <string>

#include "FrontendFixture.h"
#include "ads/AdShowInterstitial.h"
#include "frontend/LevelSelection.h"
#include "frontend/LoadingBar.h"
#include "frontend/MainMenu.h"
#include "frontend/SceneLoader.h"
#include "frontend/SplashLoader.h"
#include "frontend/TextTyping.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ts {
namespace {

using LoadersTest = FrontendFixture;

TEST(PercentOfFillTest, RoundsHalvesToTheEvenNeighbour) {
  const struct {
    // 0.625 is 62.5 percent and goes down to 62, while 0.875 is 87.5 and goes up to 88; both are
    // exact in binary, so they are true halves. 0.005 gives 0 for the same reason, where rounding
    // halves up would give 1.
    float fill;
    const char* shown;
  } cases[] = {{0.0f, "0%"},   {0.37f, "37%"},   {0.625f, "62%"}, {0.875f, "88%"},
               {0.005f, "0%"}, {0.999f, "100%"}, {1.0f, "100%"},  {0.5f, "50%"}};
  for (const auto& c : cases) EXPECT_EQ(PercentOfFill(c.fill), c.shown) << c.fill;
}

TEST_F(LoadersTest, SplashShowsTheTapControlOnlyOnceTheHeldLoadIsReady) {
  Start("Splash");
  auto* splash = Get<SplashLoader>("Splash");
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(SplashLoader::splashInter);
  Seconds(8.4, 0.1f);
  EXPECT_FALSE(Shown(splash->tapToContinueBtn));
  EXPECT_TRUE(Shown(splash->loadingTxt));
  // Three more steps of 0.1 s, so the control has to appear between about 8.4 and 8.7 s after the
  // start.
  Seconds(0.3, 0.1f);
  EXPECT_TRUE(Shown(splash->tapToContinueBtn));
  EXPECT_FALSE(Shown(splash->loadingTxt));
  ASSERT_NE(splash->asyncOperation, nullptr);
  // A held load stops at 0.9 and goes no further until it is let go, so code waiting for 1 would
  // wait for ever.
  EXPECT_FLOAT_EQ(splash->asyncOperation->progress(), 0.9f);
  EXPECT_EQ(SceneName(), "Splash");
  Seconds(5, 0.1f);
  EXPECT_EQ(SceneName(), "Splash") << "a held load waits for the tap";
}

TEST_F(LoadersTest, SplashWaitsRealTimeEvenWhileTheGameIsPaused) {
  Start("Splash");
  auto* splash = Get<SplashLoader>("Splash");
  Seconds(8.05, 0.05f);
  // The pause begins at about 8.05 s, when by the test above the control is not yet up; the
  // remaining wait must still run out with the time scale at 0.
  Time::SetTimeScale(0);
  Seconds(0.6, 0.05f);
  EXPECT_TRUE(Shown(splash->tapToContinueBtn));
}

TEST_F(LoadersTest, SplashTapEntersTheMainMenuAndAsksForOneInterstitialPerTap) {
  Start("Splash", [] { AdService::SetInterstitialReady(true); });
  auto* splash = Get<SplashLoader>("Splash");
  Seconds(9, 0.1f);
  splash->TabToContinue();
  // Both taps come before any frame, so the second arrives while the scene is still the splash and
  // the first request is under way.
  splash->TabToContinue();
  Frames(1);
  EXPECT_EQ(SceneName(), "MainMenu");
  ASSERT_NE(AdShowInterstitial::instance, nullptr);
  EXPECT_TRUE(AdShowInterstitial::instance->adShowPanel->activeSelf());
  Seconds(1);
  EXPECT_FALSE(AdShowInterstitial::instance->adShowPanel->activeSelf());
  EXPECT_EQ(InterstitialsShown(), 1) << "the second tap finds the first on show";
}

TEST_F(LoadersTest, TheAdvertObjectSurvivesSceneChangesAndStaysSingle) {
  Start("Splash");
  AdShowInterstitial* first = AdShowInterstitial::instance;
  ASSERT_NE(first, nullptr);
  engine_->scenes().LoadScene("MainMenu");
  Frames(2);
  engine_->scenes().LoadScene("Levelselection");
  Frames(2);
  EXPECT_EQ(AdShowInterstitial::instance, first);
  // Counting roots by name finds a second copy even when the static pointer still leads to the
  // first one.
  int copies = 0;
  for (GameObject* root : engine_->scenes().persistentScene()->roots())
    copies += root->name() == "AdNetwork";
  EXPECT_EQ(copies, 1);
}

TEST_F(LoadersTest, LoadingScreenAsksForItsInterstitialThreeSecondsInThenLoadsGameplay) {
  Prefs::SetInt("ModeNo", 1);
  Start("Levelselection", [] { AdService::SetInterstitialReady(true); });
  auto* levels = Get<LevelSelection>("Canvas");
  levels->LevelSelect(0);
  Frames(1);
  auto* loader = levels->loading->GetComponent<SceneLoader>();
  ASSERT_NE(loader, nullptr);
  // This step and the next put the checks at 2.9 and 3.1 s, on either side of the three-second
  // mark. The load may begin only after the interstitial has been asked for, hence the null checks
  // on both sides.
  Seconds(2.9);
  EXPECT_FALSE(AdShowInterstitial::instance->adShowPanel->activeSelf());
  EXPECT_EQ(loader->asyncOperation, nullptr);
  Seconds(0.2);
  EXPECT_TRUE(AdShowInterstitial::instance->adShowPanel->activeSelf()) << "before the load begins";
  EXPECT_EQ(loader->asyncOperation, nullptr);
  Seconds(1.2);
  EXPECT_TRUE(AdService::mediumRectangleShown()) << "the rectangle follows the interstitial";
  ASSERT_NE(loader->asyncOperation, nullptr);
  EXPECT_EQ(loader->sceneName, "gameplay");
  EXPECT_TRUE(Shown(loader->tapToContinueBtn));
  EXPECT_FALSE(Shown(loader->loadingtxt));
  // The rectangle goes at once with the tap, but the scene changes only in the next frame.
  loader->TabToContinue();
  EXPECT_FALSE(AdService::mediumRectangleShown());
  Frames(1);
  EXPECT_EQ(SceneName(), "gameplay");
}

TEST_F(LoadersTest, AFullFillBarLoadsTheNextSceneAfterTheFirstWait) {
  Start("MainMenu");
  auto* menu = Get<MainMenu>("Canvas");
  // With the bar already full there is nothing left to fill, so only the first short wait stands
  // before the load and two tiny frames are enough.
  menu->loading_bar->SetFillAmount(1);
  menu->loadLevel();
  engine_->Frame(0.02f);
  engine_->Frame(0.001f);
  EXPECT_EQ(SceneName(), "Trainselection");
}

// A step of a hundredth takes two frames at 60 fps.
TEST_F(LoadersTest, TheFillBarTakesAHundredAndOneStepsAndTwoPressesLoadOnce) {
  Start("MainMenu");
  auto* menu = Get<MainMenu>("Canvas");
  menu->Play();
  menu->Play();
  Image* bar = menu->loading_bar;
  // Two frames a step make 40 steps in 80 frames. Two advances running together reach about 0.8
  // and one alone about 0.4, so 0.6 tells them apart. They need some 101 frames in all, which the
  // 60 below cover; a single advance would need 202.
  Frames(80);
  EXPECT_GT(bar->fillAmount, 0.6f) << "two advances fill twice as fast";
  EXPECT_EQ(SceneName(), "MainMenu");
  Frames(60);
  EXPECT_EQ(SceneName(), "Trainselection");
}

TEST_F(LoadersTest, LoadingBarLabelFollowsItsFillAndShowsTheRectangleWhileOnScreen) {
  Start("MainMenu");
  auto* menu = Get<MainMenu>("Canvas");
  menu->loading->SetActive(true);
  auto* bar = menu->loading->GetComponent<LoadingBar>();
  ASSERT_NE(bar, nullptr);
  // No frame has run since the panel was switched on, so the rectangle must come with the
  // activation itself, while the label below is allowed one frame.
  EXPECT_TRUE(AdService::mediumRectangleShown());
  bar->fillImg->SetFillAmount(0.37f);
  Frames(1);
  EXPECT_EQ(bar->percentTxt->text, "37%");
  menu->loading->SetActive(false);
  EXPECT_FALSE(AdService::mediumRectangleShown());
}

TEST_F(LoadersTest, TypingAppendsAndASecondStringContinuesAtTheOldCount) {
  Start("MainMenu");
  GameObject* host = GameObject::Find("Canvas/MainMenuPanel/TitleBand/Title");
  ASSERT_NE(host, nullptr);
  auto* typing = host->AddComponent<TextTyping>();
  typing->text = host->GetComponent<Text>();
  typing->text->text = "";
  typing->textSpeed = 0.1f;
  // An empty string must leave the count at 0, or the next string would not begin with its first
  // letter.
  typing->StartTyping("");
  Seconds(0.5, 0.1f);
  EXPECT_EQ(typing->text->text, "");
  typing->StartTyping("abc");
  Seconds(0.25, 0.1f);
  EXPECT_EQ(typing->text->text, "ab");
  Seconds(1, 0.1f);
  EXPECT_EQ(typing->text->text, "abc");
  // The count stays at 3 after "abc", so w, x and y are passed over and only z, at index 3, is
  // appended.
  typing->StartTyping("wxyz");
  Seconds(1, 0.1f);
  EXPECT_EQ(typing->text->text, "abcz") << "typing resumes at count 3";
  EXPECT_EQ(typing->count, 4);
}

}  // namespace
}  // namespace ts
