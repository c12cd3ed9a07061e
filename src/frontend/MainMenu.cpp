/*
 * Sets the menu up from stored values, then answers its buttons. Start clears the video flag,
 * shows the panel, picks a quality preset and fills in the cash and the music picture; Play stores
 * its state, shows the loading panel and lets the bar carry the player to the next scene. The
 * static SplashLoader::splashInter ties the splash to the menu: while it is true AppOpenOnReturn
 * refuses, and SplashFalseInter clears it as it takes the start image away.
 */
#include "frontend/MainMenu.h"

#include "frontend/ScreenSteps.h"
#include "frontend/SoundManagerMM.h"
#include "frontend/SplashLoader.h"
#include "frontend/StoredValue.h"
#include "platform/ads/AdService.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Links.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/StoredKeys.h"

namespace ts {

namespace {
// The presets the menu picks from the device's memory on phones and tablets.
constexpr int kHighMemoryPreset = 2;
constexpr int kLowMemoryPreset = 0;
}  // namespace

void MainMenu::Start() {
  Time::SetTimeScale(1);
  Prefs::SetString(keys::RewardVideo, "false");
  SetShown(splash, false);
  SetShown(mainmenuPanel, true);
  // With the flag set, the start image covers the menu for 1.5 s more before SplashFalseInter
  // removes it; the call goes by name, so a rename must reach this string too.
  if (SplashLoader::splashInter) {
    Invoke("SplashFalseInter", 1.5);
  } else {
    SetShown(startImg, false);
  }
  ChooseQualityForDevice();
  TotalCash();
  // The toggle always starts at 0, but its picture tells the truth about the stored switch.
  ShowMusicPicture(Prefs::GetInt(keys::music) != 1);
  AdService::ShowBanner(BannerPosition::TopRight);
}

// Acts only on phones and tablets; on other platforms the current quality level stays.
void MainMenu::ChooseQualityForDevice() {
  const DevicePlatform platform = Device::platform();
  if (platform != DevicePlatform::Phone && platform != DevicePlatform::Tablet) return;
  if (Device::highMemory()) {
    QualitySettings::SetQualityLevel(kHighMemoryPreset, true);
  } else {
    QualitySettings::SetQualityLevel(kLowMemoryPreset, false);
  }
}

void MainMenu::Click() {
  PlayClip(btnclics, btnclip);
}

void MainMenu::Play() {
  Click();
  // The counterpart is LevelSelection::BackButton, which stores 1 under the same key before going
  // back a scene.
  Prefs::SetInt(keys::ModeOn, 0);
  // The bar being filled is on the loading panel; without the panel it would fill unseen.
  SetShown(loading, true);
  loadLevel();
}

void MainMenu::loadLevel() {
  StartCoroutine(FillBarAdvance(this, loading_bar));
}

void MainMenu::ShowMusicPicture(bool on) {
  if (SndImg != nullptr) SndImg->sprite = on ? onSnd : offSnd;
}

// Two presses make a cycle. The first takes SndIndex from 0 to 1, stores 1 and shows the off
// picture; the second takes it to 2, stores 0, shows the on picture and returns it to 0. A stored
// 1 therefore goes with the off picture.
void MainMenu::SoundBtn() {
  const int before = SndIndex++;
  if (before == 0) {
    if (SoundManagerMM::instance != nullptr) SoundManagerMM::instance->PauseMusic(false);
    Prefs::SetInt(keys::music, 1);
    ShowMusicPicture(false);
  }
  // Tests the raised index, which is 1 after a first press, so one press never runs both halves of
  // the cycle.
  if (SndIndex == 2) {
    if (SoundManagerMM::instance != nullptr) SoundManagerMM::instance->PauseMusic(true);
    Prefs::SetInt(keys::music, 0);
    ShowMusicPicture(true);
    SndIndex = 0;
  }
}

void MainMenu::Rewardedvideo() {
  RequestMenuVideo([this](bool completed, const std::string& advertiser) {
    CompleteMethod(completed, advertiser);
  });
}

// Only a video that paid changes the balance, so the label is left alone otherwise.
void MainMenu::CompleteMethod(bool completed, const std::string& advertiser) {
  if (PayForCashVideo(completed, advertiser)) TotalCash();
}

void MainMenu::SettingBtn() {
  AdService::ShowMediumRectangle();
  Click();
  SetShown(setingPanel, true);
}

void MainMenu::SettingBtnYes() {
  AdService::HideMediumRectangle();
  Click();
  SetShown(setingPanel, false);
}

void MainMenu::ExitButton() {
  SetShown(exit_Pannel, true);
  Click();
  AdService::RequestInterstitial(true);
}

void MainMenu::NotNow() {
  SetShown(exit_Pannel, false);
  Click();
  AdService::HideMediumRectangle();
}

void MainMenu::OK() {
  Engine::Current().RequestQuit();
}

void MainMenu::OpenLinks(const std::string& url) {
  Click();
  // The control names a configured link; only configured http(s) addresses are ever opened.
  Links::Open(url);
}

// Only offers the tap; the splash itself goes in TapToContinue.
void MainMenu::SplashOff() {
  SetShown(tapTocontinue, true);
}

void MainMenu::TapToContinue() {
  Prefs::SetString(keys::RewardVideo, "false");
  SetShown(splash, false);
  SetShown(mainmenuPanel, true);
  AdService::ShowBanner(BannerPosition::TopRight);
  AdService::RequestInterstitial(false);
  // If splashInter is set it holds for another second, so AppOpenOnReturn still refuses during
  // that time.
  Invoke("SplashFalseInter", 1.0);
}

void MainMenu::TotalCash() {
  SetLabel(totalCash, CashText());
}

void MainMenu::SplashFalseInter() {
  SplashLoader::splashInter = false;
  SetShown(startImg, false);
}

void MainMenu::ShowAppOpeneAds() {
  if (AdService::IsAppOpenAdLoaded()) {
    AdService::ShowAppOpenAdIfLoaded();
  } else {
    Invoke("ShowAppOpeneAds", 0.4);
  }
}

// Coming back from the splash's own interstitial is not a return to the game.
bool MainMenu::AppOpenOnReturn() const {
  return !SplashLoader::splashInter;
}

void MainMenu::Describe(ClassBuilder<MainMenu>& c) {
  c.TS_FIELDS(MainMenu, splash, mainmenuPanel, startImg, tapTocontinue, exit_Pannel, setingPanel,
              loading, loading_bar, totalCash, btnclics, btnclip, onSnd, offSnd, SndImg, SndIndex)
      .TS_OPS(MainMenu, Play, loadLevel, SoundBtn, Rewardedvideo, SettingBtn, SettingBtnYes,
              ExitButton, NotNow, OK, OpenLinks, SplashOff, TapToContinue, TotalCash,
              SplashFalseInter, ShowAppOpeneAds);
}

}  // namespace ts
