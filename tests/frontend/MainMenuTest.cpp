/*
 * Presses the main menu's buttons and its settings panel, then checks panels, stored keys, audio
 * sources, quality level and adverts. Opening the menu starts a new engine, which also resets
 * static state; a value the menu reads at start must therefore be put in Prefs beforehand or set
 * in the callback that runs before the scene loads. The settings tests build on the same fixture
 * and add one step that opens the panel.
 */
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "frontend/GameSettings.h"
#include "frontend/MainMenu.h"
#include "frontend/SoundManagerMM.h"
#include "frontend/SplashLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Links.h"
#include "platform/core/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ts {
namespace {

class MainMenuTest : public FrontendFixture {
 protected:
  void Open(const std::function<void()>& before = {}) {
    Start("MainMenu", before);
    menu_ = Get<MainMenu>("Canvas");
    ASSERT_NE(menu_, nullptr);
  }
  // Looked up at each call because opening the menu again replaces the sound manager and its
  // source.
  AudioSource* Music() const { return SoundManagerMM::instance->source1; }
  MainMenu* menu_ = nullptr;
};

// The splash flag is true on a new engine, so a plain Open counts as arriving from the splash. The
// cover and the flag both go between 1.4 and 1.6 seconds.
TEST_F(MainMenuTest, ArrivingFromTheSplashKeepsTheCoverForOneAndAHalfSeconds) {
  Open();
  EXPECT_EQ(Prefs::GetString("RewardVideo"), "false");
  EXPECT_TRUE(Shown(menu_->startImg));
  Seconds(1.4);
  EXPECT_TRUE(SplashLoader::splashInter);
  Seconds(0.2);
  EXPECT_FALSE(SplashLoader::splashInter);
  EXPECT_FALSE(Shown(menu_->startImg));
  EXPECT_TRUE(Shown(menu_->mainmenuPanel));
  EXPECT_FALSE(Shown(menu_->splash));
}

TEST_F(MainMenuTest, ComingBackLaterHidesTheCoverAtOnceAndShowsTheCash) {
  Prefs::SetInt("score", 1234);
  // Clearing the flag before Open would have no effect, as the new engine sets it back to true.
  Open([] { SplashLoader::splashInter = false; });
  EXPECT_FALSE(Shown(menu_->startImg));
  EXPECT_EQ(menu_->totalCash->text, "1234");
  EXPECT_TRUE(AdService::bannerShown());
  EXPECT_DOUBLE_EQ(Time::timeScale(), 1.0);
}

TEST_F(MainMenuTest, MusicToggleAlwaysSwitchesOffFirstThenOn) {
  // Stored 0 means music on and 1 means off. The first press writes 1 whatever was stored, so with
  // music already off it takes two presses to hear it again; after the pair both runs end in the
  // same state.
  for (int stored : {0, 1}) {
    Prefs::SetInt("music", stored);
    Open();
    EXPECT_EQ(Music()->enabled(), stored == 0);
    menu_->SoundBtn();
    EXPECT_FALSE(Music()->enabled());
    EXPECT_EQ(Prefs::GetInt("music"), 1);
    EXPECT_EQ(menu_->SndImg->sprite, menu_->offSnd);
    menu_->SoundBtn();
    EXPECT_TRUE(Music()->enabled());
    EXPECT_TRUE(Music()->isPlaying()) << "the menu tune starts again";
    EXPECT_EQ(Prefs::GetInt("music"), 0);
    EXPECT_EQ(menu_->SndImg->sprite, menu_->onSnd);
    EXPECT_EQ(menu_->SndIndex, 0);
  }
}

TEST_F(MainMenuTest, QualityPresetFollowsTheDeviceMemoryOnPhonesAndTablets) {
  // The limit lies between 3096 and 3097 MB: up to 3096 a phone or tablet gets preset 0, above it
  // preset 2. A desktop stays at the default level even with 1024 MB.
  const struct {
    DevicePlatform platform;
    int memory;
    int preset;
    bool expensive;
  } cases[] = {{DevicePlatform::Phone, 3096, 0, false},
               {DevicePlatform::Phone, 3097, 2, true},
               {DevicePlatform::Tablet, 8192, 2, true},
               {DevicePlatform::Tablet, 1024, 0, false},
               {DevicePlatform::Desktop, 1024, QualitySettings::kDefaultLevel, true}};
  for (const auto& c : cases) {
    // The device must be described before the scene loads, because the preset is chosen while the
    // menu starts.
    Open([&] {
      engine_->device().platform = c.platform;
      engine_->device().systemMemoryMB = c.memory;
    });
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.preset) << c.memory;
    // On a desktop the menu makes no change of its own, so the flag of the last change says
    // nothing there and that column is not compared.
    if (c.platform != DevicePlatform::Desktop) {
      EXPECT_EQ(QualitySettings::lastChangeWasExpensive(), c.expensive) << c.memory;
    }
  }
}

TEST_F(MainMenuTest, EachCompletedFreeCashVideoPaysThreeHundredAndASkippedOneNothing) {
  Open([] { AdService::SetRewardedReady(true); });
  for (int video = 0; video < 2; ++video) {
    // An advert is used up by showing it, so the next one needs time to load before the button is
    // pressed again.
    WaitForAdverts();
    menu_->Rewardedvideo();
    WatchAdvert();
  }
  EXPECT_EQ(Prefs::GetInt("score"), 600);
  EXPECT_EQ(menu_->totalCash->text, "600");
  EXPECT_EQ(Prefs::GetInt("rewardvideo"), 1);
  WaitForAdverts();
  // The third video is ready like the others but ends without completing, so it is closed and
  // logged while the cash stays at 2 x 300 = 600.
  AdService::SetRewardedCompletes(false);
  menu_->Rewardedvideo();
  WatchAdvert();
  EXPECT_EQ(Prefs::GetInt("score"), 600);
  EXPECT_EQ(LinesWith("Closed rewarded from: simulated -> Completed True"), 2);
  EXPECT_EQ(LinesWith("Closed rewarded from: simulated -> Completed False"), 1);
}

TEST_F(MainMenuTest, ExitPanelStaysOrLeavesAndTheRectangleFollowsIt) {
  Open();
  menu_->ExitButton();
  EXPECT_TRUE(Shown(menu_->exit_Pannel));
  EXPECT_TRUE(AdService::mediumRectangleShown()) << "no interstitial ready: the rectangle at once";
  menu_->NotNow();
  EXPECT_FALSE(Shown(menu_->exit_Pannel));
  EXPECT_FALSE(AdService::mediumRectangleShown());
  EXPECT_FALSE(engine_->quitRequested());
  menu_->ExitButton();
  // Quitting is just a request recorded on the engine, which is why the test can go on and read
  // it.
  menu_->OK();
  EXPECT_TRUE(engine_->quitRequested());
}

TEST_F(MainMenuTest, LinksOpenOnlyConfiguredWebAddresses) {
  Open();
  std::vector<std::string> opened;
  // OpenLinks takes the name of a configured entry, not an address. The first name opens, the
  // second is configured but is no web address, and the third is not a configured name at all.
  Links::Configure({{"store", "https://example.com/trackside"}, {"local", "file:///etc/passwd"}});
  Links::SetHandler([&](const std::string& address) { opened.push_back(address); });
  menu_->OpenLinks("store");
  menu_->OpenLinks("local");
  menu_->OpenLinks("https://evil.example.com");
  // The handler refers to the local vector, so it is taken out before that vector goes out of
  // scope; the link table is emptied for later tests.
  Links::SetHandler(nullptr);
  Links::Configure({});
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/trackside"});
}

TEST_F(MainMenuTest, SplashPanelTapRestoresTheMenuAndClearsTheFlagASecondLater) {
  Open();
  // The panels are put by hand into the state where the splash covers the menu, so that the tap
  // has something to undo.
  menu_->splash->SetActive(true);
  menu_->mainmenuPanel->SetActive(false);
  menu_->SplashOff();
  EXPECT_TRUE(Shown(menu_->tapTocontinue));
  Prefs::SetString("RewardVideo", "true");
  menu_->TapToContinue();
  EXPECT_EQ(Prefs::GetString("RewardVideo"), "false");
  EXPECT_FALSE(Shown(menu_->splash));
  EXPECT_TRUE(Shown(menu_->mainmenuPanel));
  // At 1.1 s the start cover's own wait of one and a half seconds is not over yet, so it is the
  // tap that cleared the flag.
  Seconds(1.1);
  EXPECT_FALSE(SplashLoader::splashInter);
}

// Opens the menu and then its settings panel. Stored settings under test have to be written before
// OpenSettings.
class SettingsTest : public MainMenuTest {
 protected:
  GameSettings* OpenSettings() {
    Open();
    menu_->SettingBtn();
    // The panel becomes active with the button press; the frame lets its component start and fill
    // in the controls before they are read.
    Frames(1);
    return menu_->setingPanel->GetComponent<GameSettings>();
  }
};

TEST_F(SettingsTest, AFreshInstallShowsEverythingOnAutomaticAndNoShadows) {
  GameSettings* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(AdService::mediumRectangleShown());
  EXPECT_TRUE(Shown(settings->soundActive));
  EXPECT_FALSE(Shown(settings->soundInActive));
  EXPECT_TRUE(Shown(settings->musicActive));
  EXPECT_FLOAT_EQ(settings->tiltslider->value(), 1.0f);
  EXPECT_TRUE(Shown(settings->Automatic));
  EXPECT_FALSE(Shown(settings->Manual));
  EXPECT_TRUE(Shown(settings->ShadowOff));
  EXPECT_EQ(QualitySettings::GetQualityLevel(), GameSettings::kShadowsOffPreset);
  // Opening the panel also writes the defaults: transmission 1 stands for automatic, and tilt
  // sensitivity is 1.
  EXPECT_EQ(Prefs::GetInt("transmission"), 1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("tiltsens"), 1.0f);
  menu_->SettingBtnYes();
  EXPECT_FALSE(Shown(menu_->setingPanel));
  EXPECT_FALSE(AdService::mediumRectangleShown());
}

TEST_F(SettingsTest, TwoShadowPressesComeBackToTheStart) {
  GameSettings* settings = OpenSettings();
  settings->ShadowNext();
  EXPECT_TRUE(Shown(settings->ShadowOn));
  EXPECT_EQ(Prefs::GetInt("shadows"), 1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), GameSettings::kShadowsOnPreset);
  EXPECT_TRUE(QualitySettings::Current().shadows);
  settings->ShadowNext();
  EXPECT_TRUE(Shown(settings->ShadowOff));
  EXPECT_EQ(Prefs::GetInt("shadows"), 0);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), GameSettings::kShadowsOffPreset);
  // Each press logs one line, so a press on and a press off leave one line with each value.
  EXPECT_EQ(LinesWith("shadows pref in fun: 0"), 1);
  EXPECT_EQ(LinesWith("shadows pref in fun: 1"), 1);
}

TEST_F(SettingsTest, StoredManualShowsManualAndOnePressGoesAutomatic) {
  // 2 is the stored value for manual; one press moves it to 1, which is automatic.
  Prefs::SetInt("transmission", 2);
  GameSettings* settings = OpenSettings();
  EXPECT_TRUE(Shown(settings->Manual));
  settings->TransmissionControl();
  EXPECT_EQ(Prefs::GetInt("transmission"), 1);
  EXPECT_TRUE(Shown(settings->Automatic));
}

TEST_F(SettingsTest, SoundAndMusicSwitchesSilenceTheMenusSources) {
  GameSettings* settings = OpenSettings();
  // As with the menu's own button, 1 means off. The two switches are separate: music controls the
  // tune's source and sounds controls the button clicks, and a second press of each brings its
  // source back.
  settings->MusicNext();
  EXPECT_EQ(Prefs::GetInt("music"), 1);
  EXPECT_FALSE(Music()->enabled());
  EXPECT_TRUE(Shown(settings->musicInActive));
  settings->soundNext();
  EXPECT_EQ(Prefs::GetInt("sounds"), 1);
  EXPECT_FALSE(menu_->btnclics->enabled());
  settings->soundNext();
  settings->MusicNext();
  EXPECT_TRUE(Music()->enabled());
  EXPECT_TRUE(menu_->btnclics->enabled());
}

TEST_F(SettingsTest, TheSliderStoresTiltSensitivityAndBadStoredValuesReadAsOne) {
  // A text under a number's key reads as the default 1.0; moving the slider then replaces it with
  // a proper float.
  Prefs::SetString("tiltsens", "fast");
  GameSettings* settings = OpenSettings();
  EXPECT_FLOAT_EQ(settings->tiltslider->value(), 1.0f);
  settings->tiltslider->SetValue(1.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("tiltsens"), 1.5f);
}

}  // namespace
}  // namespace ts
