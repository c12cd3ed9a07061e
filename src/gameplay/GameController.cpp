#include "gameplay/GameController.h"

#include <algorithm>
#include <cmath>

#include "gameplay/MDJunctionControl.h"
#include "gameplay/MouseOrbitImproved.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SoundManager.h"
#include "gameplay/Timemanager.h"
#include "gameplay/TrainManager.h"
#include "platform/AdService.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Links.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/RectTransform.h"
#include "platform/RenderSettings.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Slider.h"
#include "platform/SplineController.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Toast.h"
#include "state/StoredKeys.h"

namespace ts {

Event<bool> GameController::junctionControllerEvent;
Event<float>& GameController::speedChangeEvent = SplineController::speedChangeEvent;
Event<bool> GameController::door;
GameController* GameController::inst = nullptr;

namespace {

void SetText(Text* label, const std::string& text) {
  if (label != nullptr) label->text = text;
}

void PauseSounds(SoundManager* sound, bool on) {
  if (sound != nullptr) sound->pauseSounds(on);
}

}  // namespace

void GameController::Start() {
  inst = this;
  isEnter = true;
  Time::SetTimeScale(1);
  md.clear();
  for (Scene* scene : Engine::Current().scenes().loadedScenes()) {
    for (const auto& object : scene->objects()) {
      if (!object->activeInHierarchy()) continue;
      for (MDJunctionControl* junction : object->GetComponents<MDJunctionControl>())
        md.push_back(junction);
    }
  }
  currentSpeed = 0;
  if (raceslider) raceslider->SetValue(0);
  score = Prefs::GetInt(keys::score);
  SetText(score_Text, std::to_string(score));
  levelno = Prefs::GetInt(keys::levelno);
  trainnumber = Prefs::GetInt(keys::vehicle);
  SetText(lvlNo, std::to_string(levelno + 1));
  if (Timemanager::instance != nullptr) {
    Timemanager::instance->isTime = true;
    if (levelno >= 0 && levelno < static_cast<int>(timeSec.size())) {
      Timemanager::instance->time = timeSec[levelno];
    }
  }
  SetUpEnvironment(Prefs::GetInt(keys::ModeNo));
  if (TrainManager* train = ChosenTrain()) {
    if (auto* player = train->GetComponent<PlayerController>()) SetActive(player->maincam, true);
  }
  AdService::ShowBanner(AdService::BannerPosition::TopRight);
}

void GameController::OnDestroy() {
  if (inst == this) inst = nullptr;
}

TrainManager* GameController::ChosenTrain() const {
  return trainnumber >= 0 && trainnumber < static_cast<int>(trainmanager.size())
             ? trainmanager[trainnumber]
             : nullptr;
}

void GameController::SetUpEnvironment(int mode) {
  if (mode == 1) SetActive(cityEnv, true);
  if (mode == 2) {
    SetActive(SnowEnv, true);
    RenderSettings::skybox = snowSky;
    if (Device::highMemory()) {
      SetActive(snowinCam, true);
      SetActive(snowinCamrotation, true);
    } else {
      SetActive(snowinCam, false);
    }
  }
  if (mode == 3) {
    for (GameObject* train : trainsMoving) SetActive(train, false);
    SetActive(VillageEnv, true);
    if (directionLight) directionLight->color = {1, 1, 1, 1};
    RenderSettings::ambientLight = {1, 1, 1, 1};
  }
}

void GameController::Update() {
  totalTimePlay += Time::deltaTime();
  UpdateSpeed();
  GlideJunctionLever();
}

void GameController::UpdateSpeed() {
  if (raceslider == nullptr || currentSpeed == raceslider->value()) return;
  const bool stopper = PlayerController::instance != nullptr && PlayerController::instance->stopper;
  const float factor = std::clamp(trainBrakeRatio * Time::smoothDeltaTime(), 0.0f, 1.0f);
  const float speed = stopper ? 0.0f : currentSpeed + (raceslider->value() - currentSpeed) * factor;
  currentSpeed = speed;
  if (TrainManager* train = ChosenTrain()) train->Speed = speed;
  speedChangeEvent.Invoke(currentSpeed);
  if (stopper) raceslider->SetValue(0);
  SetText(trainSpeed, std::to_string(static_cast<int>(std::trunc(currentSpeed))) + "0");
}

void GameController::GlideJunctionLever() {
  if (isMove && junctioncontroller != nullptr && junctioncontroller->value() != 0) {
    const float factor = 1.5f * Time::deltaTime();
    const float v = junctioncontroller->value();
    junctioncontroller->SetValue(v + (0.0f - v) * std::clamp(factor, 0.0f, 1.0f));
  } else {
    isMove = false;
  }
}

void GameController::ReverseButtonPressed() {
  if (raceslider) raceslider->SetValue(0);
  trainBrakeRatio *= 3;
  if (sound) sound->trainBrakeSounds(currentSpeed);
}

void GameController::ReverseButtonReleased() {
  trainBrakeRatio /= 3;
}

void GameController::JunctionController(GameObject* sliderObject) {
  Slider* slider = sliderObject ? sliderObject->GetComponent<Slider>() : nullptr;
  if (slider == nullptr) return;
  const bool branch = slider->value() < 0;
  junctionControllerEvent.Invoke(branch);
  SetAllJunctions(branch);
}

void GameController::SetAllJunctions(bool useJunction) {
  for (MDJunctionControl* junction : md) {
    if (junction != nullptr) junction->UseJunction = useJunction;
  }
}

void GameController::SliderEnter() {
  isMove = false;
  CancelInvoke("ResetVariable");
}

void GameController::sliderReset(GameObject*) {
  isMove = true;
}

void GameController::ResetVariable() {
  isMove = false;
}

void GameController::DoorOpen() {
  if (PlayerController::instance) PlayerController::instance->Door_Open();
  SetActive(dooropen, false);
  if (sound) sound->BusDoorOpenSound(true);
  Invoke("Passmove", 0.5);
  Invoke("Door_Close", 16.0);
}

void GameController::Passmove() {
  PassengerWalk();
}

void GameController::PassengerWalk() {
  temp = !temp;
  door.Invoke(temp);
}

void GameController::Door_Close() {
  SetActive(doorclose, true);
}

void GameController::DoorClose() {
  if (PlayerController::instance) PlayerController::instance->Door_Close();
  if (sound) sound->BusDoorOpenSound(true);
}

void GameController::HournSound() {
  if (sound) sound->HornSound();
}

void GameController::Ok() {
  SetActive(obj_pannel, false);
}

void GameController::AdvertBreak() {
  if (!AdService::IsInterstitialReady()) return;
  GameObject* canvas = GameObject::Find("Canvas");
  adshow = Resources::Instantiate("AdShow", canvas);
  if (adshow != nullptr) {
    adshow->transform()->localScale = {1, 1, 1};
    if (auto* rect = adshow->GetComponent<RectTransform>()) {
      rect->anchorMin = {0, 0};
      rect->anchorMax = {1, 1};
      rect->anchoredPosition = {0, 0};
      rect->sizeDelta = {0, 0};
    }
  }
  Invoke("AdShowing", 1.0);
}

void GameController::AdShowing() {
  Time::SetTimeScale(0);
  ShowInterstitialNow();
}

void GameController::AdShowing1() {
  ShowInterstitialNow();
}

void GameController::ShowInterstitialNow() {
  SetActive(adshow, false);
  AdService::ShowMediumRectangle();
  AdService::ShowInterstitial();
}

void GameController::Pause_Button() {
  SetActive(pause_pennel, true);
  PauseSounds(sound, false);
  AdvertBreak();
}

void GameController::Resume_Button() {
  Time::SetTimeScale(1);
  SetActive(pause_pennel, false);
  PauseSounds(sound, true);
  AdService::HideMediumRectangle();
}

void GameController::Game_Restart() {
  Time::SetTimeScale(1);
  PauseSounds(sound, true);
  Engine::Current().scenes().LoadScene(gameObject()->scene()->name());
  AdService::HideMediumRectangle();
}

void GameController::Back_to_Main_Button() {
  Time::SetTimeScale(1);
  Engine::Current().scenes().LoadScene(1);
  PauseSounds(sound, true);
  AdService::HideMediumRectangle();
}

void GameController::Next_Button() {
  PauseSounds(sound, true);
  Time::SetTimeScale(1);
  AdService::HideMediumRectangle();
  if (Prefs::GetString(keys::RewardVideo) != "true") {
    Prefs::SetInt(keys::levelno, Prefs::GetInt(keys::levelno));
    Engine::Current().scenes().LoadScene("gameplay");
  } else {
    Engine::Current().scenes().LoadScene("Levelselection");
  }
  Prefs::SetString(keys::RewardVideo, "false");
}

std::string GameController::ElapsedTimeText() const {
  const int whole = static_cast<int>(std::trunc(totalTimePlay));
  return std::to_string(whole / 60) + ":" + std::to_string(whole % 60);
}

// Failure and time-up differ only in their panel and labels; only the first outcome of a level
// gets the advert break.
void GameController::ShowOutcome(GameObject* panel, Text* timeLabel, Text* scoreLabel) {
  if (isEnter) {
    AdvertBreak();
    isEnter = false;
  }
  SetActive(panel, true);
  SetText(timeLabel, ElapsedTimeText());
  SetText(scoreLabel, std::to_string(Prefs::GetInt(keys::score)));
  PauseSounds(sound, false);
}

void GameController::Level_Fail() {
  ShowOutcome(game_fail_pennel, failTime, failScore);
}

void GameController::Time_Over() {
  ShowOutcome(time_over_pennel, timeupTime, timeupScore);
}

void GameController::Level_Comp() {
  PauseSounds(sound, false);
  if (isEnter) {
    AdvertBreak();
    isEnter = false;
  }
  SetActive(level_com_pennel, true);
  const int stored = Prefs::GetInt(keys::levelno);
  const bool ratingLevel =
      stored == 1 || stored == 4 || stored == 7 || stored == 10 || stored == 13;
  if (ratingLevel && Prefs::GetInt(keys::like) != 1) SetActive(rate_us_pennel, true);
  score += 500;
  Prefs::SetInt(keys::score, score);
  SetText(score_Text, std::to_string(Prefs::GetInt(keys::score)));
  SetText(comTime, ElapsedTimeText());
  SetText(comScore, "500");
  if (Prefs::GetString(keys::RewardVideo) != "true") AdvanceProgress();
}

void GameController::AdvanceProgress() {
  const int mode = Prefs::GetInt(keys::ModeNo);
  if (mode < keys::kFirstMode || mode > keys::kLastMode) return;
  const std::string progressKey = keys::UnlockLevelNo(mode);
  const int stored = Prefs::GetInt(keys::levelno);
  if (stored < levelno) return;
  if (stored == keys::kLastLevel) {
    Prefs::SetInt(keys::levelno, 0);
    return;
  }
  const int next = stored + 1;
  Prefs::SetInt(keys::levelno, next);
  if (next >= Prefs::GetInt(progressKey)) Prefs::SetInt(progressKey, next);
}

void GameController::TwoxBtn() {
  Prefs::SetInt(keys::rewardvideo, 2);
  if (!AdService::IsRewardedReady()) {
    Toast::Show("ADS NOT AVAILABLE");
    return;
  }
  // The handler runs after the video has closed and the game has the focus back; by then the
  // player may have moved on to another level, so it goes to whichever controller runs then.
  AdService::ShowRewarded([](bool completed, const std::string& advertiser) {
    if (inst != nullptr) inst->CompleteMethod(completed, advertiser);
  });
}

void GameController::CompleteMethod(bool completed, const std::string& advertiser) {
  Log::Write("Closed rewarded from: " + advertiser + " -> Completed " +
             (completed ? "True" : "False"));
  if (!completed) return;
  score += 500;
  Prefs::SetInt(keys::score, score);
  SetText(comScore, "1000");
  SetActive(btn2x, false);
}

void GameController::TwoxBtnComplete() {
  score += 500;
  Prefs::SetInt(keys::score, score);
  SetText(rewardtxt, "500");
  SetActive(btn2x, false);
}

void GameController::Like_It_Button() {
  SetActive(rate_us_pennel, false);
  Prefs::SetInt(keys::like, 1);
  Links::Open("store");
}

void GameController::Latter_Button() {
  SetActive(rate_us_pennel, false);
}

GameObject* GameController::StartShot(int index) const {
  const TrainManager* train = ChosenTrain();
  GameObject* shots = train != nullptr ? train->startCams : nullptr;
  return shots != nullptr && index < shots->childCount() ? shots->child(index) : nullptr;
}

void GameController::ShowShot(int hide, int show) {
  SetActive(StartShot(hide), false);
  SetActive(StartShot(show), true);
}

void GameController::CutSceneCams() {
  SetActive(StartShot(0), true);
  Invoke("SecondCam", 1.5);
}

void GameController::SecondCam() {
  Invoke("ThirdCam", 1.5);
  ShowShot(0, 1);
}

void GameController::ThirdCam() {
  Invoke("CamEnd", 1.5);
  ShowShot(1, 2);
}

void GameController::CamEnd() {
  if (const TrainManager* train = ChosenTrain()) SetActive(train->startCams, false);
  if (PlayerController* player = VehiclePlayer()) SetActive(player->maincam, true);
}

// The train in use is looked up afresh on every press, as is the memory class.
PlayerController* GameController::VehiclePlayer() const {
  const int vehicle = Prefs::GetInt(keys::vehicle);
  if (vehicle < 0 || vehicle >= static_cast<int>(trainmanager.size())) return nullptr;
  return trainmanager[vehicle] ? trainmanager[vehicle]->GetComponent<PlayerController>() : nullptr;
}

void GameController::ChangeCamera() {
  PlayerController* player = VehiclePlayer();
  if (player == nullptr) return;
  const bool high = Device::highMemory();
  if (player->cam == 0) {
    SetActive(player->Drivecam, true);
    SetActive(player->rotationcam, false);
    SetActive(player->maincam, false);
    player->cam = 1;
    if (player->drivercamrain != nullptr && player->drivercamrain->activeInHierarchy()) {
      SetActive(raindrop, true);
    }
  } else if (player->cam == 1 && high) {
    SetActive(player->Drivecam, false);
    SetActive(player->rotationcam, true);
    GameObject* orbit = GameObject::Find("rotationcam");
    if (auto* mouseOrbit = orbit ? orbit->GetComponent<MouseOrbitImproved>() : nullptr) {
      mouseOrbit->RotationTarget();
    }
    SetActive(player->maincam, false);
    player->cam = 2;
    SetActive(raindrop, false);
  } else if (player->cam == 1 || (player->cam == 2 && high)) {
    SetActive(player->Drivecam, false);
    SetActive(player->maincam, true);
    SetActive(player->rotationcam, false);
    player->cam = 0;
    SetActive(raindrop, false);
  }
}

void GameController::Describe(ClassBuilder<GameController>& c) {
  c.field("trainmanager", &GameController::trainmanager)
      .field("directionLight", &GameController::directionLight)
      .field("temp", &GameController::temp)
      .field("sound", &GameController::sound)
      .field("raceslider", &GameController::raceslider)
      .field("junctioncontroller", &GameController::junctioncontroller)
      .field("currentSpeed", &GameController::currentSpeed)
      .field("trainBrakeRatio", &GameController::trainBrakeRatio)
      .field("md", &GameController::md)
      .field("isMove", &GameController::isMove)
      .field("trainSpeed", &GameController::trainSpeed)
      .field("comScore", &GameController::comScore)
      .field("failScore", &GameController::failScore)
      .field("timeupScore", &GameController::timeupScore)
      .field("comTime", &GameController::comTime)
      .field("failTime", &GameController::failTime)
      .field("timeupTime", &GameController::timeupTime)
      .field("lvlNo", &GameController::lvlNo)
      .field("score", &GameController::score)
      .field("levelno", &GameController::levelno)
      .field("trainnumber", &GameController::trainnumber)
      .field("score_Text", &GameController::score_Text)
      .field("rewardtxt", &GameController::rewardtxt)
      .field("dooropen", &GameController::dooropen)
      .field("doorclose", &GameController::doorclose)
      .field("pause_pennel", &GameController::pause_pennel)
      .field("rate_us_pennel", &GameController::rate_us_pennel)
      .field("game_fail_pennel", &GameController::game_fail_pennel)
      .field("time_over_pennel", &GameController::time_over_pennel)
      .field("level_com_pennel", &GameController::level_com_pennel)
      .field("raindrop", &GameController::raindrop)
      .field("obj_pannel", &GameController::obj_pannel)
      .field("cityEnv", &GameController::cityEnv)
      .field("SnowEnv", &GameController::SnowEnv)
      .field("VillageEnv", &GameController::VillageEnv)
      .field("btn2x", &GameController::btn2x)
      .field("snowinCam", &GameController::snowinCam)
      .field("snowinCamrotation", &GameController::snowinCamrotation)
      .field("totalTimePlay", &GameController::totalTimePlay)
      .field("timeSec", &GameController::timeSec)
      .field("isEnter", &GameController::isEnter)
      .field("trainsMoving", &GameController::trainsMoving)
      .field("adshow", &GameController::adshow)
      .field("snowSky", &GameController::snowSky)
      .staticField("inst", &GameController::inst)
      .resetStatic(&GameController::junctionControllerEvent)
      .resetStatic(&GameController::door)
      .op("ReverseButtonPressed", &GameController::ReverseButtonPressed)
      .op("ReverseButtonReleased", &GameController::ReverseButtonReleased)
      .op("JunctionController", &GameController::JunctionController)
      .op("SliderEnter", &GameController::SliderEnter)
      .op("sliderReset", &GameController::sliderReset)
      .op("ResetVariable", &GameController::ResetVariable)
      .op("DoorOpen", &GameController::DoorOpen)
      .op("DoorClose", &GameController::DoorClose)
      .op("Passmove", &GameController::Passmove)
      .op("PassengerWalk", &GameController::PassengerWalk)
      .op("Door_Close", &GameController::Door_Close)
      .op("HournSound", &GameController::HournSound)
      .op("Ok", &GameController::Ok)
      .op("Pause_Button", &GameController::Pause_Button)
      .op("Resume_Button", &GameController::Resume_Button)
      .op("Game_Restart", &GameController::Game_Restart)
      .op("Back_to_Main_Button", &GameController::Back_to_Main_Button)
      .op("Next_Button", &GameController::Next_Button)
      .op("AdShowing", &GameController::AdShowing)
      .op("AdShowing1", &GameController::AdShowing1)
      .op("Level_Fail", &GameController::Level_Fail)
      .op("Time_Over", &GameController::Time_Over)
      .op("Level_Comp", &GameController::Level_Comp)
      .op("TwoxBtn", &GameController::TwoxBtn)
      .op("TwoxBtnComplete", &GameController::TwoxBtnComplete)
      .op("Like_It_Button", &GameController::Like_It_Button)
      .op("Latter_Button", &GameController::Latter_Button)
      .op("CutSceneCams", &GameController::CutSceneCams)
      .op("SecondCam", &GameController::SecondCam)
      .op("ThirdCam", &GameController::ThirdCam)
      .op("CamEnd", &GameController::CamEnd)
      .op("ChangeCamera", &GameController::ChangeCamera);
}

}  // namespace ts
