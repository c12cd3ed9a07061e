/*
 * Runs a level from its buttons, levers and timed calls. Start copies the stored level, vehicle
 * and score into fields and picks the environment; Update then eases the speed towards the lever
 * and passes it to the chosen train and the speed listeners. The outcome methods stop the
 * countdown, show a panel and share one advert break through isEnter. The store carries level,
 * progress and cash over to the next scene. The buttons that leave a panel for play or another
 * scene set the time scale back to 1, since an advert break sets it to 0.
 */
#include "gameplay/GameController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/EnvironmentLighting.h"
#include "gameplay/MDJunctionControl.h"
#include "gameplay/MouseOrbitImproved.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SoundManager.h"
#include "gameplay/Timemanager.h"
#include "gameplay/TrainManager.h"
#include "platform/ads/AdService.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Links.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/spline/SplineController.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "state/StoredKeys.h"
#include "state/StoredSum.h"

namespace ts {

Event<bool> GameController::junctionControllerEvent;
Event<float>& GameController::speedChangeEvent = SplineController::speedChangeEvent;
Event<bool> GameController::door;
GameController* GameController::inst = nullptr;

namespace {

// Labels are optional: one that is not set is skipped, so callers need no test of their own.
void SetText(Text* label, const std::string& text) {
  if (label != nullptr) label->text = text;
}

// Callers pass false when a panel opens and true when play goes on, so the flag means that sounds
// may run, not that they are paused.
void PauseSounds(SoundManager* sound, bool on) {
  if (sound != nullptr) sound->pauseSounds(on);
}

}  // namespace

void GameController::Start() {
  inst = this;
  // Arms the single advert break of this level; the first outcome uses it up.
  isEnter = true;
  Time::SetTimeScale(1);
  md.clear();
  // Gathers the junctions on objects that are active at this moment, in every loaded scene.
  // SetAllJunctions reaches just these.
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
  // Levels are stored from 0 but shown from 1: a stored 0 reads as level 1.
  SetText(lvlNo, std::to_string(SaturatedSum(levelno, 1)));
  if (Timemanager::instance != nullptr) {
    Timemanager::instance->isTime = true;
    // A level beyond the table leaves the countdown's own time as it is.
    if (levelno >= 0 && levelno < static_cast<int>(timeSec.size())) {
      Timemanager::instance->time = timeSec[levelno];
    }
  }
  SetUpEnvironment(Prefs::GetInt(keys::ModeNo));
  if (TrainManager* train = ChosenTrain()) {
    if (auto* player = train->GetComponent<PlayerController>()) SetActive(player->maincam, true);
  }
  AdService::ShowBanner(BannerPosition::TopRight);
}

void GameController::OnDestroy() {
  // During a change of scene the next controller may already have registered itself, and its entry
  // must stay.
  if (inst == this) inst = nullptr;
}

// Null stands for a vehicle number outside the list or an empty slot in it, so callers have to
// test the result.
TrainManager* GameController::ChosenTrain() const {
  return trainnumber >= 0 && trainnumber < static_cast<int>(trainmanager.size())
             ? trainmanager[trainnumber]
             : nullptr;
}

// Mode 1 is the city, 2 the snow and 3 the village; with another number the scene keeps the look
// it was loaded with.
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
  // The place's own light, fog and sky, where the scene gives the environment them.
  GameObject* chosen = mode == 1 ? cityEnv : mode == 2 ? SnowEnv : mode == 3 ? VillageEnv : nullptr;
  // This has to follow the settings above: Apply replaces the sky chosen there and works out its
  // factors from the light colours in force.
  if (auto* lighting = chosen ? chosen->GetComponent<EnvironmentLighting>() : nullptr) {
    lighting->Apply();
  }
}

void GameController::Update() {
  totalTimePlay += Time::deltaTime();
  UpdateSpeed();
  GlideJunctionLever();
}

void GameController::UpdateSpeed() {
  // Once speed and lever agree nothing is computed and no speed event is raised.
  if (raceslider == nullptr || currentSpeed == raceslider->value()) return;
  const bool stopper = PlayerController::instance != nullptr && PlayerController::instance->stopper;
  // The share of the gap closed in this frame: at a ratio of 1 and 0.02 s it is 0.02, so a speed
  // of 0 under a lever at 10 becomes 0.2. The clamp keeps a long frame or a raised brake ratio
  // from overshooting the lever.
  const float factor = std::clamp(trainBrakeRatio * Time::smoothDeltaTime(), 0.0f, 1.0f);
  const float speed = stopper ? 0.0f : currentSpeed + (raceslider->value() - currentSpeed) * factor;
  currentSpeed = speed;
  if (TrainManager* train = ChosenTrain()) train->Speed = speed;
  speedChangeEvent.Invoke(currentSpeed);
  // The lever goes back along with the speed, or the train would pick up again as soon as the
  // stopper is lifted.
  if (stopper) raceslider->SetValue(0);
  // The readout is ten times the whole part of the speed, made by appending a zero: 7.9 shows as
  // 70.
  SetText(trainSpeed, std::to_string(static_cast<int>(std::trunc(currentSpeed))) + "0");
}

void GameController::GlideJunctionLever() {
  if (isMove && junctioncontroller != nullptr && junctioncontroller->value() != 0) {
    // Each frame takes away a share of what is left, so the lever slows as it nears the middle: at
    // 0.02 s the share is 0.03 and a value of 1 becomes 0.97. The glide ends when the value is
    // exactly 0 or the lever is taken hold of.
    const float factor = 1.5f * Time::deltaTime();
    const float v = junctioncontroller->value();
    junctioncontroller->SetValue(v + (0.0f - v) * std::clamp(factor, 0.0f, 1.0f));
  } else {
    isMove = false;
  }
}

void GameController::ReverseButtonPressed() {
  if (raceslider) raceslider->SetValue(0);
  // While the button is held the speed closes on the lever three times as fast. The release
  // divides by the same 3, so presses and releases must come in pairs for the ratio to return to
  // its old value.
  trainBrakeRatio *= 3;
  if (sound) sound->trainBrakeSounds(currentSpeed);
}

void GameController::ReverseButtonReleased() {
  trainBrakeRatio /= 3;
}

void GameController::JunctionController(GameObject* sliderObject) {
  Slider* slider = sliderObject ? sliderObject->GetComponent<Slider>() : nullptr;
  if (slider == nullptr) return;
  // Only a value below 0 selects the branch; 0 itself does not.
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
  // Ends the glide, which would otherwise go on pulling the lever towards 0 while the player holds
  // it.
  isMove = false;
  CancelInvoke("ResetVariable");
}

void GameController::sliderReset(GameObject*) {
  // Only sets the flag; the lever itself is moved from Update, a little each frame.
  isMove = true;
}

void GameController::ResetVariable() {
  isMove = false;
}

void GameController::DoorOpen() {
  if (PlayerController::instance) PlayerController::instance->Door_Open();
  SetActive(dooropen, false);
  if (sound) sound->BusDoorOpenSound(true);
  // The passengers are sent off half a second after the door opens, and the object for closing the
  // door appears after 16 seconds.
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

// Only brings up the object for closing the door; the player's door is closed by DoorClose.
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
  // Both the overlay and the later stop of time depend on an interstitial being ready.
  if (!AdService::IsInterstitialReady()) return;
  GameObject* canvas = GameObject::Find("Canvas");
  adshow = Resources::Instantiate("AdShow", canvas);
  if (adshow != nullptr) {
    adshow->transform()->SetLocalScale({1, 1, 1});
    if (auto* rect = adshow->GetComponent<RectTransform>()) {
      // Anchors at opposite corners with no offset and no extra size stretch the overlay over the
      // whole canvas.
      rect->anchorMin = {0, 0};
      rect->anchorMax = {1, 1};
      rect->anchoredPosition = {0, 0};
      rect->sizeDelta = {0, 0};
    }
  }
  // The overlay stands for a second before the advert is shown and time stops.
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
  // The rectangle stays up after the interstitial until the resume, restart, home or next-level
  // button hides it.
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
  // The flag is read before the last line resets it, so a stored "true" leads to the level
  // selection for one pass only.
  if (Prefs::GetString(keys::RewardVideo) != "true") {
    Prefs::SetInt(keys::levelno, Prefs::GetInt(keys::levelno));
    Engine::Current().scenes().LoadScene("gameplay");
  } else {
    Engine::Current().scenes().LoadScene("Levelselection");
  }
  Prefs::SetString(keys::RewardVideo, "false");
}

std::string GameController::MinutesAndSeconds(int seconds) {
  char text[32];
  // Minutes are not split into hours: 3700 seconds read 61:40.
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

std::string GameController::ElapsedTimeText() const {
  return MinutesAndSeconds(static_cast<int>(std::trunc(totalTimePlay)));
}

// Failure and time-up differ only in their panel and labels; only the first outcome of a level
// gets the advert break.
void GameController::ShowOutcome(GameObject* panel, Text* timeLabel, Text* scoreLabel) {
  // Left running, the countdown would end the level a second time, as time over.
  Timemanager::StopCountdown();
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
  // Left running, the countdown would end the level a second time, as time over.
  Timemanager::StopCountdown();
  PauseSounds(sound, false);
  if (isEnter) {
    AdvertBreak();
    isEnter = false;
  }
  SetActive(level_com_pennel, true);
  // Read before AdvanceProgress raises it, so this is the level just finished. The numbers count
  // from 0: a stored 4 is the level shown as 5.
  const int stored = Prefs::GetInt(keys::levelno);
  const bool ratingLevel =
      stored == 1 || stored == 4 || stored == 7 || stored == 10 || stored == 13;
  // Like_It_Button stores the 1 that keeps the prompt away for good; Latter_Button stores nothing,
  // so it returns at the next of these levels.
  if (ratingLevel && Prefs::GetInt(keys::like) != 1) SetActive(rate_us_pennel, true);
  AddReward();
  SetText(comTime, ElapsedTimeText());
  SetText(comScore, "500");
  if (Prefs::GetString(keys::RewardVideo) != "true") AdvanceProgress();
}

void GameController::AdvanceProgress() {
  const int mode = Prefs::GetInt(keys::ModeNo);
  // A mode outside the known range has no progress key to write to.
  if (mode < keys::kFirstMode || mode > keys::kLastMode) return;
  const std::string progressKey = keys::UnlockLevelNo(mode);
  const int stored = Prefs::GetInt(keys::levelno);
  // levelno still holds the level this scene began with. After the last level has put the store
  // back to 0, a repeated call stops here when levelno is above 0.
  if (stored < levelno) return;
  if (stored == keys::LastLevel()) {
    Prefs::SetInt(keys::levelno, 0);
    return;
  }
  const int next = SaturatedSum(stored, 1);
  Prefs::SetInt(keys::levelno, next);
  // Progress never goes down: replaying level 3 with progress at 8 stores 4 as the next level and
  // leaves the 8.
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
    // No controller is registered while no level runs, and the reward is then dropped.
    if (inst != nullptr) inst->CompleteMethod(completed, advertiser);
  });
}

void GameController::CompleteMethod(bool completed, const std::string& advertiser) {
  Log::Write("Closed rewarded from: " + advertiser + " -> Completed " +
             (completed ? "True" : "False"));
  // A video broken off early earns nothing and leaves the button in place for another try.
  if (!completed) return;
  AddReward();
  // The sum of the 500 paid at completion and the 500 just added. Hiding the button below keeps
  // the reward from being doubled twice.
  SetText(comScore, "1000");
  SetActive(btn2x, false);
}

// The HUD's cash readout follows every reward, so it never shows less than the store holds.
void GameController::AddReward() {
  // The field is the running total: Start reads it from the store once, and each reward writes it
  // back whole.
  score = SaturatedSum(score, 500);
  Prefs::SetInt(keys::score, score);
  SetText(score_Text, std::to_string(score));
}

void GameController::TwoxBtnComplete() {
  AddReward();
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
  // A train without start cameras or with too few of them gives null. Negative indices are not
  // tested, so callers must pass 0 or more.
  return shots != nullptr && index < shots->childCount() ? shots->child(index) : nullptr;
}

void GameController::ShowShot(int hide, int show) {
  SetActive(StartShot(hide), false);
  SetActive(StartShot(show), true);
}

void GameController::CutSceneCams() {
  SetActive(StartShot(0), true);
  // Each step schedules the next: the shots begin at 0, 1.5 and 3 seconds and the cut-scene ends
  // at 4.5.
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
  // Turning off the parent also ends the third shot, which no ShowShot call hides.
  if (const TrainManager* train = ChosenTrain()) SetActive(train->startCams, false);
  if (PlayerController* player = VehiclePlayer()) SetActive(player->maincam, true);
}

// The train in use is looked up afresh on every press, as is the memory class.
PlayerController* GameController::VehiclePlayer() const {
  const int vehicle = Prefs::GetInt(keys::vehicle);
  if (vehicle < 0 || vehicle >= static_cast<int>(trainmanager.size())) return nullptr;
  return trainmanager[vehicle] ? trainmanager[vehicle]->GetComponent<PlayerController>() : nullptr;
}

// The view after `cam` on the camera button: outside, cab, orbit (high-memory devices only) and
// round again; -1 for an index the cycle does not know.
int GameController::NextView(int cam, bool highMemory) {
  using P = PlayerController;
  if (cam == P::kOutside) return P::kCab;
  if (cam == P::kCab) return highMemory ? P::kOrbit : P::kOutside;
  // On a low-memory device the orbit view has no successor and falls through to -1.
  if (cam == P::kOrbit && highMemory) return P::kOutside;
  return -1;
}

void GameController::ChangeCamera() {
  PlayerController* player = VehiclePlayer();
  if (player == nullptr) return;
  const int next = NextView(player->cam, Device::highMemory());
  // An unknown view leaves camera, drops and stored index untouched.
  if (next < 0) return;
  player->ShowOnlyView(next);
  if (next == PlayerController::kOrbit) {
    GameObject* orbit = GameObject::Find("rotationcam");
    if (auto* mouseOrbit = orbit ? orbit->GetComponent<MouseOrbitImproved>() : nullptr) {
      mouseOrbit->RotationTarget();
    }
  }
  player->cam = next;
  // Drops on the screen belong to the cab alone; entering it in dry weather leaves them as they
  // were.
  if (next != PlayerController::kCab) {
    SetActive(raindrop, false);
  } else if (GameObject* rain = player->views()[next].rain; rain && rain->activeInHierarchy()) {
    SetActive(raindrop, true);
  }
}

// Methods that Invoke calls by name, such as Passmove and CamEnd, are listed here too, so a rename
// has to change the string, the method and this list together.
void GameController::Describe(ClassBuilder<GameController>& c) {
  c.TS_FIELDS(GameController, trainmanager, directionLight, temp, sound, raceslider,
              junctioncontroller, currentSpeed, trainBrakeRatio, md, isMove, trainSpeed, comScore,
              failScore, timeupScore, comTime, failTime, timeupTime, lvlNo, score, levelno,
              trainnumber, score_Text, rewardtxt, dooropen, doorclose, pause_pennel, rate_us_pennel,
              game_fail_pennel, time_over_pennel, level_com_pennel, raindrop, obj_pannel, cityEnv,
              SnowEnv, VillageEnv, btn2x, snowinCam, snowinCamrotation, totalTimePlay, timeSec,
              isEnter, trainsMoving, adshow, snowSky)
      .TS_STATIC_FIELDS(GameController, inst)
      .resetStatic(&GameController::junctionControllerEvent)
      .resetStatic(&GameController::door)
      .TS_OPS(GameController, ReverseButtonPressed, ReverseButtonReleased, JunctionController,
              SliderEnter, sliderReset, ResetVariable, DoorOpen, DoorClose, Passmove, PassengerWalk,
              Door_Close, HournSound, Ok, Pause_Button, Resume_Button, Game_Restart,
              Back_to_Main_Button, Next_Button, AdShowing, AdShowing1, Level_Fail, Time_Over,
              Level_Comp, TwoxBtn, TwoxBtnComplete, Like_It_Button, Latter_Button, CutSceneCams,
              SecondCam, ThirdCam, CamEnd, ChangeCamera);
}

}  // namespace ts
