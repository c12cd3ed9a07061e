// The one controller of a level, on the user-interface root "Canvas" of the gameplay scene: sets
// the level up from the stored settings, turns the speed lever into the train's speed, the
// junction lever into the switch state of the junctions, runs the door buttons and the pause,
// restart, home and next-level buttons.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/core/Event.h"

namespace ts {

class Light;
class MDJunctionControl;
class PlayerController;
class Slider;
class SoundManager;
class Text;
class TrainManager;

class GameController : public Component {
 public:
  std::vector<TrainManager*> trainmanager;
  Light* directionLight = nullptr;
  bool temp = false;
  SoundManager* sound = nullptr;
  Slider* raceslider = nullptr;
  Slider* junctioncontroller = nullptr;
  float currentSpeed = 0;
  float trainBrakeRatio = 1;
  std::vector<MDJunctionControl*> md;
  bool isMove = false;
  Text* trainSpeed = nullptr;
  Text* comScore = nullptr;
  Text* failScore = nullptr;
  Text* timeupScore = nullptr;
  Text* comTime = nullptr;
  Text* failTime = nullptr;
  Text* timeupTime = nullptr;
  Text* lvlNo = nullptr;
  int score = 0;
  int levelno = 0;
  int trainnumber = 0;
  Text* score_Text = nullptr;
  Text* rewardtxt = nullptr;
  GameObject* dooropen = nullptr;
  GameObject* doorclose = nullptr;
  GameObject* pause_pennel = nullptr;
  GameObject* rate_us_pennel = nullptr;
  GameObject* game_fail_pennel = nullptr;
  GameObject* time_over_pennel = nullptr;
  GameObject* level_com_pennel = nullptr;
  GameObject* raindrop = nullptr;
  GameObject* obj_pannel = nullptr;
  GameObject* cityEnv = nullptr;
  GameObject* SnowEnv = nullptr;
  GameObject* VillageEnv = nullptr;
  GameObject* btn2x = nullptr;
  GameObject* snowinCam = nullptr;
  GameObject* snowinCamrotation = nullptr;
  float totalTimePlay = 0;
  std::vector<float> timeSec;
  bool isEnter = false;
  std::vector<GameObject*> trainsMoving;
  GameObject* adshow = nullptr;
  std::string snowSky = "snow";

  // true = every junction takes its branch.
  static Event<bool> junctionControllerEvent;
  // The commanded speed, raised every frame in which it is recomputed. The spline controllers of
  // the engine listen to it; it is the same event object as theirs.
  static Event<float>& speedChangeEvent;
  // Sends the passengers walking: true on the first raise of a level, then alternately.
  static Event<bool> door;
  static GameController* inst;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ReverseButtonPressed();
  void ReverseButtonReleased();
  void JunctionController(GameObject* slider);
  void SliderEnter();
  void sliderReset(GameObject* slider);
  void ResetVariable();
  void DoorOpen();
  void DoorClose();
  void Passmove();
  void PassengerWalk();
  void Door_Close();
  void HournSound();
  void Ok();
  void Pause_Button();
  void Resume_Button();
  void Game_Restart();
  void Back_to_Main_Button();
  void Next_Button();
  void AdShowing();
  void AdShowing1();
  // Level outcomes and the double reward.
  void Level_Fail();
  void Time_Over();
  void Level_Comp();
  void TwoxBtn();
  void CompleteMethod(bool completed, const std::string& advertiser);
  void TwoxBtnComplete();
  // The rating prompt.
  void Like_It_Button();
  void Latter_Button();
  // The intro cut-scene: three shots of the chosen train's start cameras, 1.5 s each, then the
  // outside view.
  void CutSceneCams();
  void SecondCam();
  void ThirdCam();
  void CamEnd();
  // The camera button: outside, cab and, on high-memory devices, orbit view in turn.
  void ChangeCamera();

  // Whole seconds as the panels show a time: 65 reads 1:05.
  static std::string MinutesAndSeconds(int seconds);

  static void Describe(ClassBuilder<GameController>& c);

 private:
  TrainManager* ChosenTrain() const;
  void SetUpEnvironment(int mode);
  void UpdateSpeed();
  void GlideJunctionLever();
  void SetAllJunctions(bool useJunction);
  void AdvertBreak();
  void ShowInterstitialNow();
  void ShowOutcome(GameObject* panel, Text* timeLabel, Text* scoreLabel);
  std::string ElapsedTimeText() const;
  void AdvanceProgress();
  // +500 cash, stored and shown on the HUD.
  void AddReward();
  PlayerController* VehiclePlayer() const;
  static int NextView(int cam, bool highMemory);
  GameObject* StartShot(int index) const;
  void ShowShot(int hide, int show);
};

}  // namespace ts
