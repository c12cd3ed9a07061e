// Train and mode selection: browse the eight trains with an animated swap, buy one with cash or
// open it with rewarded videos, then pick the route environment (city, snow, village) and move
// on to the level selection.
#pragma once

#include <string>
#include <vector>

#include "frontend/AppOpenScreen.h"
#include "platform/core/Describe.h"

namespace ts {

class Animator;
class AudioSource;
class Image;
class Text;
struct AudioClip;

class trainselection : public AppOpenScreen {
 public:
  // Per train, in train order.
  GameObject* vehicles = nullptr;  // its children are the preview models
  std::vector<Animator*> ani;      // "state" is true while the train is leaving
  std::vector<std::string> trainName;
  std::vector<int> vehicleprices;
  std::vector<int> totalVideoveh;

  int vehicleCount = 0;
  GameObject* trainSelection = nullptr;
  GameObject* modeSelection = nullptr;
  GameObject* loadingPanel = nullptr;
  GameObject* noCash = nullptr;
  GameObject* alertPanel = nullptr;
  GameObject* buyBtn = nullptr;
  GameObject* watchAdBtn = nullptr;
  GameObject* locksImg = nullptr;
  GameObject* selectBtn = nullptr;
  GameObject* prev = nullptr;
  GameObject* nxt = nullptr;
  GameObject* particlefire = nullptr;
  Text* nametxt = nullptr;
  Text* trainPrice = nullptr;
  Text* totalCash = nullptr;
  Text* adCounter = nullptr;
  Image* speed = nullptr;
  Image* power = nullptr;
  Image* brake = nullptr;
  Image* accel = nullptr;
  Text* speedTxt = nullptr;
  Text* powerTxt = nullptr;
  Text* accelTxt = nullptr;
  Text* brakeTxt = nullptr;
  AudioSource* btns = nullptr;
  const AudioClip* btnclik = nullptr;
  const AudioClip* trainc = nullptr;
  const AudioClip* opentrain = nullptr;

  void Start() override;

  void NextBtn();
  void PrevBtn();
  void BuyBtn();
  void NotNow();
  void Rewardedvideovehicle();
  void CompleteMethodVehicle(bool completed, const std::string& advertiser);
  void WatchvideoAdSuccessed();
  void Rewardedvideo();
  void CompleteMethod(bool completed, const std::string& advertiser);
  void TrainSelectionNext();
  void TrainNext();
  void ModeSelectionBack();
  void ModeSelection(int modeNo);
  void Rewardedvideoindia();
  void CompleteMethodvideo(bool completed, const std::string& advertiser);
  void crossBtnAds();
  void Play_Button();
  void BackButton();
  void BackBtnAd();
  void trainon();
  void nxttrainoff();
  void pretrainoff();
  void ParticlOff();
  void TotalCash();

  // "watched/target" for train `train`.
  std::string VideoCounter(int train) const;

  // The snow environment stays closed until city level 6 is reached or its video is watched.
  static bool SnowLocked();

  static void Describe(ClassBuilder<trainselection>& c);

 private:
  int TrainCount() const;
  int ChosenTrain() const;
  int VideoTarget(int train) const;
  int VideosWatched(int train) const;
  void Click();
  void ShowLockState();
  void StartSwap(double comeInAfter, const char* leaveOp);
  void ShowTrainData();
  void SetLeaving(int train, bool leaving);
  void ShowPreview(int train, bool shown);
  void Celebrate();
};

}  // namespace ts
