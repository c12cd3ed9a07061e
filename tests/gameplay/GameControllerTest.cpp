/*
 * Runs the level controller inside a small scene and checks how levers, brake, doors, buttons and
 * stored settings change the speed, the readout, the junctions and the environment. Tests that
 * need stored values write them first, because the level takes them up as it starts, then load the
 * scene and step it in frames of 0.1 s. Levers are moved through their sliders, so the scene's own
 * wiring carries the change on to the controller or the junction. The controller's events are
 * static, so handlers are added under the fixture's address and removed before the things they
 * capture go away.
 */
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "gameplay/GameController.h"
#include "gameplay/JunctionController.h"
#include "gameplay/MDJunctionControl.h"
#include "gameplay/PlayerController.h"
#include "gameplay/Timemanager.h"
#include "gameplay/TrainManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/StoredKeys.h"

namespace ts {
namespace {

// The level controller with its levers and labels, one train with its outside camera, the three
// environment roots, a countdown, a junction switched by the lever and one with its own lever.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Sun", "components": [{"class": "Light", "color": [1, 0.9, 0.8, 1]}]},
  {"name": "Env", "children": [
    {"name": "City", "active": false}, {"name": "Snow", "active": false}, {"name": "Village", "active": false},
    {"name": "SnowFall", "active": false}, {"name": "SnowFallOrbit", "active": false}]},
  {"name": "Freight"},
  {"name": "Countdown", "components": [{"class": "Timemanager"}]},
  {"name": "Trains", "children": [
    {"name": "T0", "components": [{"class": "TrainManager"}, {"class": "PlayerController", "maincam": "Trains/T0/Cam"}],
     "children": [{"name": "Cam", "active": false}]}]},
  {"name": "Switch", "components": [{"class": "MDJunctionControl"}]},
  {"name": "Post", "components": [{"class": "MDJunctionControl"}], "children": [
    {"name": "Lever", "components": [{"class": "JunctionController"}], "children": [
      {"name": "Knob", "components": [{"class": "Slider", "minValue": -1, "maxValue": 1,
        "onValueChanged": [{"op": "usejunction", "target": "Post/Lever"}]}]}]}]},
  {"name": "Canvas", "components": [{"class": "GameController",
     "trainmanager": ["Trains/T0"], "directionLight": "Sun", "raceslider": "Canvas/Speed",
     "junctioncontroller": "Canvas/Junction", "trainBrakeRatio": 1, "trainSpeed": "Canvas/SpeedText",
     "lvlNo": "Canvas/LevelText", "score_Text": "Canvas/ScoreText",
     "cityEnv": "Env/City", "SnowEnv": "Env/Snow", "VillageEnv": "Env/Village",
     "snowinCam": "Env/SnowFall", "snowinCamrotation": "Env/SnowFallOrbit",
     "timeSec": [100, 110, 120], "trainsMoving": ["Freight"], "snowSky": "snow",
     "pause_pennel": "Canvas/Pause"}],
   "children": [
    {"name": "Speed", "components": [{"class": "Slider", "minValue": 0, "maxValue": 30}]},
    {"name": "Junction", "components": [{"class": "Slider", "minValue": -1, "maxValue": 1,
      "onValueChanged": [{"op": "JunctionController", "target": "Canvas"}],
      "onPointerDown": [{"op": "SliderEnter", "target": "Canvas"}],
      "onPointerUp": [{"op": "sliderReset", "target": "Canvas"}]}]},
    {"name": "SpeedText", "components": [{"class": "Text"}]},
    {"name": "LevelText", "components": [{"class": "Text"}]},
    {"name": "ScoreText", "components": [{"class": "Text"}]},
    {"name": "Pause", "active": false}]}
]})";

class GameControllerTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    WriteScene("gameplay", kLevel);
    WriteScene("Levelselection", R"({"objects": [{"name": "Levels"}]})");
  }
  // Stored values must be set before this call. The one frame lets the scene's components start
  // before they are looked up, and the pointers kept here are good until the next start replaces
  // the engine.
  void StartLevel() {
    Start("gameplay");
    Frames(1);
    controller_ = GameController::inst;
    ASSERT_NE(controller_, nullptr);
    speedLever_ = Get<Slider>("Canvas/Speed");
    junctionLever_ = Get<Slider>("Canvas/Junction");
    // Subscribed after the first frame, so a speed raised during start-up is not recorded. A test
    // that calls StartLevel more than once has to remove this handler in between.
    GameController::speedChangeEvent.Add(this, [this](float speed) { raised_.push_back(speed); });
  }
  void TearDown() override {
    // The handler goes before the fixture does; left on the static event, it would later write to
    // a destroyed raised_.
    GameController::speedChangeEvent.Remove(this);
    GameplayFixture::TearDown();
  }
  std::string SpeedText() { return Get<Text>("Canvas/SpeedText")->text; }

  GameController* controller_ = nullptr;
  Slider* speedLever_ = nullptr;
  Slider* junctionLever_ = nullptr;
  std::vector<float> raised_;
};

TEST_F(GameControllerTest, SetUpShowsTheStoredLevelAndCashAndArmsTheCountdown) {
  Prefs::SetInt(keys::score, 1234);
  Prefs::SetInt(keys::levelno, 2);
  Prefs::SetInt(keys::ModeNo, 1);
  StartLevel();
  EXPECT_EQ(Get<Text>("Canvas/ScoreText")->text, "1234");
  // The stored level counts from 0 and the label from 1, so a stored 2 reads "3".
  EXPECT_EQ(Get<Text>("Canvas/LevelText")->text, "3");
  EXPECT_TRUE(Timemanager::instance->isTime);
  // Level index 2 takes the third timeSec entry, 120, and the frame run by StartLevel has already
  // taken a little off it.
  EXPECT_LE(Timemanager::instance->time, 120);
  EXPECT_GT(Timemanager::instance->time, 119);
  EXPECT_TRUE(controller_->isEnter);
  // Find returns null for an inactive object, and the scene starts City and the camera inactive,
  // so finding them proves that the controller switched them on.
  EXPECT_TRUE(GameObject::Find("Env/City") != nullptr);
  EXPECT_TRUE(GameObject::Find("Trains/T0/Cam") != nullptr) << "the chosen train's outside camera";
  EXPECT_EQ(controller_->md.size(), 2u);
}

// The two snow rows sit on either side of the memory limit: with 3097 MB the falling snow is on,
// with 3096 MB just the ground is. Modes 0 and 4 lie outside the known range and switch nothing
// on.
TEST_F(GameControllerTest, EnvironmentFollowsTheStoredModeAndTheDeviceMemory) {
  struct Case {
    int mode;
    int memoryMB;
    const char* active;  // the environment objects that end up active, in Env order
  };
  const Case cases[] = {
      {1, 4096, "City"}, {2, 3097, "Snow SnowFall SnowFallOrbit"},
      {2, 3096, "Snow"}, {3, 4096, "Village"},
      {0, 4096, ""},     {4, 4096, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(c.memoryMB) + " MB");
    Prefs::SetInt(keys::ModeNo, c.mode);
    StartEngine(data_.str());
    // The memory size has to be set between creating the engine and loading the scene, which is
    // why this test does not use Start.
    engine_->device().systemMemoryMB = c.memoryMB;
    ASSERT_TRUE(engine_->scenes().LoadNow("gameplay"));
    Frames(1);
    std::string active;
    GameObject* env = GameObject::Find("Env");
    // Walks the children by index because Find would miss the inactive ones; the names are joined
    // with spaces to match the table.
    for (int i = 0; i < env->childCount(); ++i) {
      if (!env->child(i)->activeSelf()) continue;
      active += (active.empty() ? "" : " ") + env->child(i)->name();
    }
    EXPECT_EQ(active, c.active);
    EXPECT_EQ(GameObject::Find("Freight") != nullptr, c.mode != 3)
        << "the trains that run on their own";
    if (c.mode == 2) {
      EXPECT_EQ(RenderSettings::skybox, "snow");
    }
    // The scene gives the sun a tinted colour, so white here shows that the village setting
    // replaced it.
    if (c.mode == 3) {
      EXPECT_EQ(Get<Light>("Sun")->color, glm::vec4(1, 1, 1, 1));
      EXPECT_EQ(RenderSettings::ambientLight, glm::vec4(1, 1, 1, 1));
    }
  }
}

// Each frame closes a share of the gap between speed and lever equal to the brake ratio times the
// frame time. With the lever at 20 that gives 0 + 20 x 0.1 = 2, then 2 + 18 x 0.1 = 3.8. The
// readout drops the fraction and appends a zero, so 3.8 reads "30".
TEST_F(GameControllerTest, SpeedFollowsTheLeverByTheBrakeRatioAndTheReadoutAddsAZero) {
  StartLevel();
  Frames(3);  // the smoothed frame time settles on the 0.1 s step
  raised_.clear();
  EXPECT_TRUE(raised_.empty()) << "lever and speed at 0: nothing is raised";
  speedLever_->SetValue(20);
  Frames(1);  // factor 1 x 0.1
  ASSERT_EQ(raised_.size(), 1u);
  EXPECT_NEAR(raised_[0], 2, 1e-4);
  EXPECT_EQ(SpeedText(), "20");
  EXPECT_NEAR(controller_->trainmanager[0]->Speed, 2, 1e-4);
  Frames(1);
  EXPECT_NEAR(controller_->currentSpeed, 3.8, 1e-4);
  EXPECT_EQ(SpeedText(), "30");
}

// Lever and speed both rest at 0, so the controller neither raises the event nor writes the label,
// which has no text in the scene.
TEST_F(GameControllerTest, NothingIsRaisedWhileTheSpeedEqualsTheLever) {
  StartLevel();
  Frames(5);
  EXPECT_TRUE(raised_.empty());
  EXPECT_EQ(SpeedText(), "") << "the readout keeps its last text";
}

TEST_F(GameControllerTest, StopperDropsTheSpeedAtOnceAndSnapsTheLeverBack) {
  StartLevel();
  speedLever_->SetValue(20);
  Frames(10);
  ASSERT_GT(controller_->currentSpeed, 5);
  PlayerController::instance->stopper = true;
  // The lever is pushed further while the stopper is on, to show that the controller overrides the
  // new position instead of easing towards it.
  speedLever_->SetValue(25);
  Frames(1);
  EXPECT_FLOAT_EQ(controller_->currentSpeed, 0);
  EXPECT_FLOAT_EQ(speedLever_->value(), 0);
  EXPECT_EQ(SpeedText(), "00");
}

TEST_F(GameControllerTest, BrakeTriplesTheRatioWhileHeldAndPutsTheLeverToZero) {
  StartLevel();
  speedLever_->SetValue(20);
  Frames(5);
  controller_->ReverseButtonPressed();
  EXPECT_FLOAT_EQ(speedLever_->value(), 0);
  EXPECT_FLOAT_EQ(controller_->trainBrakeRatio, 3);
  // Taken after the press but before a frame runs, so it is the speed that braking starts from.
  // With the ratio at 3 and a 0.1 s frame, 0.3 of it goes and 0.7 stays.
  const float before = controller_->currentSpeed;
  Frames(1);
  EXPECT_NEAR(controller_->currentSpeed, before * (1 - 0.3f), 1e-3);
  controller_->ReverseButtonReleased();
  EXPECT_FLOAT_EQ(controller_->trainBrakeRatio, 1);
}

TEST_F(GameControllerTest, JunctionLeverSwitchesEveryJunctionAndGlidesBackKeepingTheBranch) {
  StartLevel();
  std::vector<bool> events;
  GameController::junctionControllerEvent.Add(this, [&](bool v) { events.push_back(v); });
  auto* sw = Get<MDJunctionControl>("Switch");
  // A negative value selects the branch; the slider's change handler passes it to the controller,
  // whose event reaches the junctions.
  junctionLever_->SetValue(-0.6f);
  EXPECT_TRUE(sw->UseJunction);
  controller_->sliderReset(nullptr);  // let go
  // Drops the event raised by moving the lever, so the list holds just those of the glide: one per
  // frame, all true while the value is still below 0.
  events.clear();
  Frames(5);
  EXPECT_GT(junctionLever_->value(), -0.6f);
  EXPECT_LT(junctionLever_->value(), 0);
  EXPECT_EQ(events, std::vector<bool>(5, true)) << "raised on each step of the glide";
  EXPECT_TRUE(sw->UseJunction);
  controller_->SliderEnter();  // grabbed again: the glide stops
  const float held = junctionLever_->value();
  Frames(3);
  EXPECT_FLOAT_EQ(junctionLever_->value(), held);
  // The handler refers to a local vector, so it must be removed before the test returns.
  GameController::junctionControllerEvent.Remove(this);
}

TEST_F(GameControllerTest, AtExactlyZeroTheTwoLeversDisagree) {
  StartLevel();
  // Goes to the branch first, so that the move to 0 has a state to change back.
  junctionLever_->SetValue(-1);
  junctionLever_->SetValue(0);
  EXPECT_FALSE(Get<MDJunctionControl>("Switch")->UseJunction) << "the main lever: straight on";
  auto* knob = GameObject::Find("Post/Lever/Knob")->GetComponent<Slider>();
  // On this lever 1 means straight on, so the branch seen after the move to 0 comes from that move
  // and not from the starting state.
  knob->SetValue(1);
  EXPECT_FALSE(Get<MDJunctionControl>("Post")->UseJunction);
  knob->SetValue(0);
  EXPECT_TRUE(Get<MDJunctionControl>("Post")->UseJunction) << "the per-junction lever: the branch";
  EXPECT_TRUE(Logged("JunctionController"));
}

TEST_F(GameControllerTest, DoorOpeningsSendThePassengersInThenOut) {
  StartLevel();
  std::vector<bool> doors;
  GameController::door.Add(this, [&](bool v) { doors.push_back(v); });
  // The event follows after a delay: four frames make 0.4 s and it is still silent, two more make
  // 0.6 s and it has been raised. The second opening gets its own six frames, and its value flips
  // from true to false.
  controller_->DoorOpen();
  Frames(4);
  EXPECT_TRUE(doors.empty()) << "half a second later";
  Frames(2);
  controller_->DoorOpen();
  Frames(6);
  EXPECT_EQ(doors, (std::vector<bool>{true, false}));
  GameController::door.Remove(this);
}

TEST_F(GameControllerTest, NextLoadsTheNextLevelOrTheLevelSelectionAfterARewardedOpening) {
  struct Case {
    const char* rewardVideo;
    const char* scene;
  };
  for (const Case c : {Case{"false", "gameplay"}, Case{"true", "Levelselection"}}) {
    SCOPED_TRACE(c.rewardVideo);
    Prefs::SetString(keys::RewardVideo, c.rewardVideo);
    Prefs::SetInt(keys::levelno, 1);
    StartLevel();
    // Time is stopped as it might be behind a panel, so that the check below shows the button
    // starting it again.
    Time::SetTimeScale(0);
    controller_->Next_Button();
    Frames(1);
    EXPECT_EQ(engine_->scenes().activeScene()->name(), c.scene);
    EXPECT_EQ(Prefs::GetString(keys::RewardVideo), "false");
    // The button leaves the stored level alone in both cases; it does use up the reward flag,
    // which reads "false" afterwards.
    EXPECT_EQ(Prefs::GetInt(keys::levelno), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // The next pass calls StartLevel, which adds the handler again.
    GameController::speedChangeEvent.Remove(this);
  }
}

TEST_F(GameControllerTest, PauseWithoutAReadyAdvertLeavesTimeRunningAndResumeHidesThePanel) {
  StartLevel();
  controller_->Pause_Button();
  EXPECT_TRUE(GameObject::Find("Canvas/Pause") != nullptr);
  // Two seconds of frames give a delayed stop of time the chance to show itself.
  Frames(20);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(controller_->adshow, nullptr);
  controller_->Resume_Button();
  EXPECT_EQ(GameObject::Find("Canvas/Pause"), nullptr);
}

}  // namespace
}  // namespace ts
