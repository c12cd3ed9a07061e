// The main menu: the player's cash, the menu music toggle, the free-cash video, the settings and
// exit panels, links, and Play, which fills the loading bar and moves on to train selection.
#pragma once

#include <string>

#include "frontend/AppOpenScreen.h"
#include "platform/core/Describe.h"

namespace ts {

class AudioSource;
class Image;
class Text;
struct AudioClip;

class MainMenu : public AppOpenScreen {
 public:
  GameObject* splash = nullptr;
  GameObject* mainmenuPanel = nullptr;
  GameObject* startImg = nullptr;
  GameObject* tapTocontinue = nullptr;
  GameObject* exit_Pannel = nullptr;
  GameObject* setingPanel = nullptr;
  GameObject* loading = nullptr;
  Image* loading_bar = nullptr;
  Text* totalCash = nullptr;
  AudioSource* btnclics = nullptr;
  const AudioClip* btnclip = nullptr;
  std::string onSnd;  // the music button's picture with the music on
  std::string offSnd;
  Image* SndImg = nullptr;
  int SndIndex = 0;

  void Start() override;

  void Play();
  void loadLevel();
  void SoundBtn();
  void Rewardedvideo();
  void CompleteMethod(bool completed, const std::string& advertiser);
  void SettingBtn();
  void SettingBtnYes();
  void ExitButton();
  void NotNow();
  void OK();
  void OpenLinks(const std::string& url);
  void SplashOff();
  void TapToContinue();
  void TotalCash();
  void SplashFalseInter();
  // Shows the app-open advert as soon as one is loaded, asking again every 0.4 s until then.
  void ShowAppOpeneAds();

  static void Describe(ClassBuilder<MainMenu>& c);

 protected:
  bool AppOpenOnReturn() const override;

 private:
  void Click();
  void ShowMusicPicture(bool on);
  void ChooseQualityForDevice();
};

}  // namespace ts
