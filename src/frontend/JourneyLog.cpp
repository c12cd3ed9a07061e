/*
 * Awake keeps the first instance across scene loads and discards later copies. Each frame Update
 * compares the scene manager's load count with the last one seen, and a change makes ScreenReached
 * log the new screen. In the driving scene it then polls the end panels, while station stops
 * arrive through the door event. In the showroom it remembers the train's name for the level
 * selection line that comes later.
 */
#include "frontend/JourneyLog.h"

#include <cstdio>

#include "frontend/StoredValue.h"
#include "frontend/trainselection.h"
#include "gameplay/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "state/StoredKeys.h"

namespace ts {

JourneyLog* JourneyLog::instance = nullptr;

namespace {

// Indexed by the mode number, which StoredInt is given kFirstMode and kLastMode to bound; raising
// kLastMode past 3 needs a name added here, or the read runs past the end.
const char* const kModeNames[] = {"", "city", "snow", "village"};

void Say(const std::string& line) {
  Log::Write("Journey: " + line);
}

std::string Cash() {
  return std::to_string(StoredCash()) + " cash";
}

// Asks about the whole hierarchy, so a panel that is active under a switched-off parent does not
// count as shown.
bool IsShown(const GameObject* object) {
  return object != nullptr && object->activeInHierarchy();
}

}  // namespace

void JourneyLog::Awake() {
  if (instance != nullptr) {
    GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  GameObject::DontDestroyOnLoad(gameObject());
}

void JourneyLog::OnDestroy() {
  // A discarded copy comes through here too and must leave the surviving instance's pointer alone.
  if (instance == this) {
    instance = nullptr;
    // The door handler captures this object, so it must not stay subscribed after the object is
    // gone.
    GameController::door.Remove(this);
  }
}

void JourneyLog::Update() {
  // A copy brought by a later screen goes at the end of its first frame; until then it is quiet.
  if (instance != this) return;
  const SceneManager& scenes = Engine::Current().scenes();
  const Scene* running = scenes.activeScene();
  if (running == nullptr) return;
  // By its load, not its name: Restart and Next load "gameplay" again, and each is a new level.
  if (scenes.sceneLoads() != sceneLoad_) {
    sceneLoad_ = scenes.sceneLoads();
    scene_ = running->name();
    ScreenReached(scene_);
  }
  // Comes after ScreenReached, which has cleared levelEnded_ if a level began this frame; the
  // other way round, the last level's flag would still stand.
  if (scene_ == "gameplay") WatchLevel();
  if (const trainselection* showroom = Showroom()) {
    const int shown = showroom->vehicleCount;
    // The index is checked against the name list; one out of range leaves the last good name in
    // place.
    if (shown >= 0 && shown < static_cast<int>(showroom->trainName.size())) {
      train_ = showroom->trainName[shown];
    }
  }
}

// Looked up each frame rather than kept: a reload of the showroom replaces it under the same
// scene name, and a kept pointer would outlive it.
const trainselection* JourneyLog::Showroom() const {
  if (scene_ != "Trainselection") return nullptr;
  // Update has already returned if no scene is active, so the pointer is used untested here; a new
  // caller must make the same check.
  GameObject* canvas = Engine::Current().scenes().activeScene()->FindPath("Canvas");
  return canvas != nullptr ? canvas->GetComponent<trainselection>() : nullptr;
}

void JourneyLog::ScreenReached(const std::string& scene) {
  // Dropped on every screen change, before the driving branch adds it again. Otherwise a restart
  // would add a second subscription, and the old one would outlast the level on other screens.
  GameController::door.Remove(this);
  if (scene == "Splash") {
    Say("splash screen");
  } else if (scene == "MainMenu") {
    Say("main menu, " + Cash());
  } else if (scene == "Trainselection") {
    Say("train selection, " + Cash());
  } else if (scene == "Levelselection") {
    const int mode = StoredInt(keys::ModeNo, keys::kFirstMode, keys::kLastMode, keys::kModeCity);
    const int train = StoredInt(keys::vehicle, 0, keys::TrainCount() - 1);
    // train_ is empty until the showroom has shown a train in this run; the line then falls back
    // to the stored index counted from one, so index 0 reads "train 1".
    Say("level selection: train " + (train_.empty() ? std::to_string(train + 1) : train_) + ", " +
        kModeNames[mode] + " route");
  } else if (scene == "gameplay") {
    Say("driving level " + std::to_string(StoredInt(keys::levelno, 0, keys::LastLevel()) + 1));
    levelEnded_ = false;
    stops_ = 0;
    // Game time, so a stretch at time scale 0 adds nothing to the level's time.
    levelStartedAt_ = Time::time();
    GameController::door.Add(this, [this](bool boarding) { StationStop(boarding); });
  }
}

void JourneyLog::StationStop(bool boarding) {
  ++stops_;
  Say("station stop " + std::to_string(stops_) + ": doors open, passengers " +
      (boarding ? "board" : "leave"));
}

void JourneyLog::WatchLevel() {
  const GameController* level = GameController::inst;
  // An end panel can stay up for many frames; the flag lets its outcome be logged once per load.
  if (levelEnded_ || level == nullptr) return;
  if (IsShown(level->level_com_pennel)) {
    LevelEnded("level complete");
  } else if (IsShown(level->game_fail_pennel)) {
    LevelEnded("level failed");
  } else if (IsShown(level->time_over_pennel)) {
    LevelEnded("time over");
  }
}

void JourneyLog::LevelEnded(const char* outcome) {
  levelEnded_ = true;
  // The fraction is cut off, not rounded: 125.9 s becomes 125 and prints as 2:05.
  const int seconds = static_cast<int>(Time::time() - levelStartedAt_);
  char clock[16];
  std::snprintf(clock, sizeof clock, "%d:%02d", seconds / 60, seconds % 60);
  Say(std::string(outcome) + " in " + clock + ", " + Cash());
}

void JourneyLog::Describe(ClassBuilder<JourneyLog>& c) {
  c.TS_STATIC_FIELDS(JourneyLog, instance);
}

}  // namespace ts
