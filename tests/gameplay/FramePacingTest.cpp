// The same game at any frame rate: a phone that draws 10 frames a second must see the passengers
// board, the cash walkers arrive, the loading bar fill and the orbit view turn in the same time
// as a desktop at 144, and the built-in driver must finish a level the same way at each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "GameplayFixture.h"
#include "app/PlayRunner.h"
#include "app/PlayScript.h"
#include "frontend/MainMenu.h"
#include "gameplay/GameController.h"
#include "gameplay/MouseOrbitImproved.h"
#include "gameplay/PlayerController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "state/StoredKeys.h"

namespace ts {
namespace {

struct Step {
  const char* name;
  float seconds;
};

const Step kSteps[] = {
    {"10fps", 1 / 10.0f}, {"30fps", 1 / 30.0f}, {"60fps", 1 / 60.0f}, {"144fps", 1 / 144.0f}};
constexpr float kReferenceStep = 1 / 60.0f;
// Within this share of what 60 fps gives.
constexpr double kTolerance = 0.02;

// Counts the log lines holding a text as they are written, without reading the log again from
// its start every frame.
class LineCounter {
 public:
  explicit LineCounter(std::string_view text) : text_(text) {}
  // Returns how many new lines hold the text.
  int Read() {
    const LogLines& lines = Log::Lines();
    const size_t end = Log::Dropped() + lines.size();
    int found = 0;
    for (size_t at = std::max(next_, Log::Dropped()); at < end; ++at) {
      if (lines[at - Log::Dropped()].find(text_) != std::string_view::npos) ++found;
    }
    next_ = end;
    return found;
  }

 private:
  std::string text_;
  size_t next_ = 0;
};

class FramePacingTest : public GameplayFixture {
 protected:
  // Runs `script` on the shipped data at the frame step `dt`, calling `probe` after each frame.
  void Play(float dt, const std::string& script, const std::function<void()>& probe) {
    char step[32];
    std::snprintf(step, sizeof step, "dt %.9g\n", dt);  // every digit, so 1/60 stays 1/60
    const std::string text = step + script;
    auto parsed = ParsePlayScript("pacing.play", text);
    ASSERT_TRUE(std::holds_alternative<PlayScript>(parsed)) << std::get<std::string>(parsed);
    engine_ = std::make_unique<Engine>(TRACKSIDE_SOURCE_DIR "/data");
    PlayRunner runner(*engine_, std::get<PlayScript>(std::move(parsed)));
    runner.afterFrame = probe;
    ASSERT_EQ(runner.Run(), 0) << (Log::Lines().empty() ? "" : Log::Lines().back());
  }

  // Measures one figure at every step and checks each against the 60 fps one. A figure that is
  // the moment of one event can also be a frame late: `eventFrame` allows it that.
  void ExpectTheSameAtEveryStep(const char* what, const std::function<double(float dt)>& measure,
                                bool eventFrame = false) {
    const double reference = measure(kReferenceStep);
    ASSERT_GT(reference, 0) << what;
    for (const Step& step : kSteps) {
      SCOPED_TRACE(std::string(what) + " at " + step.name);
      const double got = measure(step.seconds);
      EXPECT_NEAR(got, reference, reference * kTolerance + (eventFrame ? step.seconds : 0));
    }
  }
};

constexpr const char* kFirstLevel =
    "set int levelno 0\n"
    "set int vehicle 0\n"
    "set int ModeNo 1\n"
    "set int score 0\n"
    "scene gameplay\n"
    "frames 3\n";

// From the doors opening at the first station to the last passenger sitting down, in game time.
// The train rolls in slowly: it halts up to one frame's travel past the stop zone's edge, and the
// boarding paths it carries move with it, so a fast train would test where it stopped instead.
TEST_F(FramePacingTest, PassengersBoardInTheSameGameTime) {
  ExpectTheSameAtEveryStep("boarding", [this](float dt) {
    bool offered = false;
    double opened = -1;
    double lastSat = -1;
    int seated = 0;
    LineCounter sitting("Sitting");
    Play(dt,
         std::string(kFirstLevel) +
             "press Ok\n"
             "slide GameController.raceslider 2\n"
             "until value PlayerController.stopper true timeout 150\n"
             "until active GameController.dooropen timeout 20\n"
             "press DoorOpen\n"
             "until active GameController.doorclose timeout 30\n",
         [&] {
           const GameController* level = GameController::inst;
           if (level == nullptr || level->dooropen == nullptr) return;
           // The open button goes as the doors open.
           if (level->dooropen->activeSelf()) offered = true;
           if (offered && opened < 0 && !level->dooropen->activeSelf()) opened = Time::time();
           const int now = sitting.Read();
           if (now > 0 && opened >= 0) {
             seated += now;
             lastSat = Time::time();
           }
         });
    EXPECT_GT(seated, 0) << "nobody sat down";
    return lastSat - opened;
  });
}

// Two cash walkers 40 m from a train car, heading for its door: the game time until the first
// one reaches it.
constexpr const char* kLongWalk = R"({"objects": [
  {"name": "Car", "tag": "Player", "components": [{"class": "BoxCollider", "size": [3, 4, 10], "center": [0, 2, 0]}],
   "children": [{"name": "Door", "tag": "door", "transform": {"position": [1.5, 0, 0]}}]},
  {"name": "Walker", "transform": {"position": [40, 0, 0], "rotation": [0, -90, 0]},
   "components": [{"class": "characterMovement"}]}
]})";

TEST_F(FramePacingTest, CashWalkersReachTheTrainAtTheSameTime) {
  WriteScene("LongWalk", kLongWalk);
  ExpectTheSameAtEveryStep(
      "the walk",
      [this](float dt) {
        Start("LongWalk");
        while (GameObject::Find("Walker") != nullptr && Time::time() < 60) engine_->Frame(dt);
        return Time::time();
      },
      true);
}

// From the press on Play until the bar is full, in real time: it fills at the same pace.
TEST_F(FramePacingTest, TheLoadingBarFillsInTheSameRealTime) {
  ExpectTheSameAtEveryStep(
      "the fill",
      [this](float dt) {
        double pressed = -1;
        double full = -1;
        Play(dt,
             "scene MainMenu\n"
             "frames 2\n"
             "call MainMenu.Play\n"
             "until scene Trainselection timeout 20\n",
             [&] {
               if (pressed < 0) pressed = Time::unscaledTime();
               const Scene* running = engine_->scenes().activeScene();
               if (full >= 0 || running == nullptr || running->name() != "MainMenu") return;
               const auto* menu = GameObject::Find("Canvas")->GetComponent<MainMenu>();
               if (menu->loading_bar->fillAmount == 1.0f) full = Time::unscaledTime();
             });
        return full - pressed;
      },
      true);
}

// Full joystick to the side for two seconds: the orbit view's yaw turned per second.
TEST_F(FramePacingTest, TheOrbitViewTurnsTheSameAnglePerSecond) {
  ExpectTheSameAtEveryStep("the turn", [this](float dt) {
    double startYaw = 0;
    double startTime = -1;
    double turned = 0;
    Play(dt,
         std::string(kFirstLevel) +
             "activate PlayerController.rotationcam true\n"
             "call MouseOrbitImproved.RotationTarget\n"
             "frames 1\n"
             "joystick 1 0\n"
             "wait 2\n",
         [&] {
           const PlayerController* player = PlayerController::instance;
           if (player == nullptr || !player->rotationcam->activeSelf()) return;
           const auto* orbit = player->rotationcam->GetComponent<MouseOrbitImproved>();
           if (orbit == nullptr || orbit->target == nullptr) return;
           if (startTime < 0) {
             startYaw = orbit->x;
             startTime = Time::unscaledTime();
           }
           turned = (orbit->x - startYaw) / (Time::unscaledTime() - startTime + 1e-9);
         });
    return turned;
  });
}

// The built-in driver completes the first level at every rate, with the same reward, the next
// level opened and the countdown left within a few seconds of the 60 fps run.
TEST_F(FramePacingTest, TheBuiltInDriverEndsTheLevelTheSameWay) {
  ExpectTheSameAtEveryStep("the level's game time", [this](float dt) {
    Play(dt,
         std::string(kFirstLevel) +
             "autopilot on\n"
             "until active GameController.level_com_pennel timeout 400\n"
             "autopilot off\n"
             "expect pref int score 500\n"
             "expect pref int levelno 1\n"
             "expect pref int unlocklevelno1 1\n"
             "expect inactive GameController.game_fail_pennel\n"
             "expect inactive GameController.time_over_pennel\n",
         [] {});
    return GameController::inst != nullptr ? GameController::inst->totalTimePlay : -1.0;
  });
}

}  // namespace
}  // namespace ts
