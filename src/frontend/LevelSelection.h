// Level selection: the fifteen levels of the chosen environment over three pages, opened as far
// as that environment's stored progress goes; a locked level can be opened for one play with a
// rewarded video. Choosing a level shows the loading panel that leads into gameplay.
#pragma once

#include <string>
#include <vector>

#include "frontend/AppOpenScreen.h"
#include "platform/core/Describe.h"

namespace ts {

class AudioSource;
class Image;
class Text;
struct AudioClip;

class LevelSelection : public AppOpenScreen {
 public:
  // Each lock's parent is its level's button; the button's first child is its selection mark.
  std::vector<GameObject*> levelLock;
  std::vector<GameObject*> levels;  // the pages
  int i = 0;
  std::vector<GameObject*> WatchVideo_levelBtn;
  int watchvedioBtn_int = 0;
  GameObject* lockDialog = nullptr;
  GameObject* loading = nullptr;
  Image* loading_bar = nullptr;
  Text* totalCash = nullptr;
  AudioSource* btns = nullptr;
  const AudioClip* btnc = nullptr;

  void Start() override;

  void LevelSelect(int levelnum);
  void LockButton();
  void Ok();
  void NextButton();
  void prevButton();
  void LevelWtachVideo_Button(int watch_num);
  void CompleteMethod_Level(bool completed);
  void Rewardedvideo();
  void CompleteMethod(bool completed, const std::string& advertiser);
  void PlayButton();
  void BackButton();
  void BackBtnAd();
  void TotalCash();
  void SetLock();
  void SetLockOther();
  void loadLevel();

  // The environment whose levels are shown: the stored "ModeNo", city when it is out of range.
  static int ShownMode();

  static void Describe(ClassBuilder<LevelSelection>& c);

 private:
  void Click();
  void OpenLevelsUpTo(int last);
  void TurnPage(int step);
};

}  // namespace ts
