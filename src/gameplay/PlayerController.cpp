/*
 * Reacts by tag to the trigger volumes the player enters: failing the level, showing signs and
 * warnings, stopping at a station and switching the rain. A station stop passes through several
 * methods: StationStep takes the controls away and shows the passenger camera, Door_Open and
 * Door_Close drive the door animator, and DoorCloseEvent gives back the controls and the view
 * chosen by cam. The counters parkno and i decide what a stop does and when the level completes.
 */
#include "gameplay/PlayerController.h"

#include "gameplay/FailReason.h"
#include "gameplay/GameController.h"
#include "gameplay/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/motion/WaypointMover.h"
#include "platform/motion/WaypointPath.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Slider.h"
#include "state/StoredKeys.h"

namespace ts {

PlayerController* PlayerController::instance = nullptr;
// Raised by StationStep with the station's volume and the waypoint paths. It is static, so
// Describe registers it for reset.
Event<GameObject*, const std::vector<WaypointPath*>&> PlayerController::boarding;

namespace {

bool ActiveInHierarchy(const GameObject* object) {
  return object != nullptr && object->activeInHierarchy();
}

// Null outside the list, so a level without an entry of its own never reads past the end.
GameObject* At(const std::vector<GameObject*>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

GameController* CanvasController() {
  // Found by name: renaming the Canvas object would stop both failing and completing the level
  // from here.
  GameObject* canvas = GameObject::Find("Canvas");
  return canvas ? canvas->GetComponent<GameController>() : nullptr;
}

}  // namespace

void PlayerController::Start() {
  instance = this;
  parkingvalue = parkingsld ? parkingsld->minValue : 0.0f;
  levelno = Prefs::GetInt(keys::levelno);
  cam = 0;
}

void PlayerController::OnDestroy() {
  // A newer controller may have taken instance already; it must not be cleared then.
  if (instance == this) instance = nullptr;
}

// Each tag is tested on its own, in this order, as the track's volumes expect.
void PlayerController::OnTriggerEnter(Collider* other) {
  GameObject* volume = other->gameObject();
  if (volume->CompareTag("over")) {
    if (FailReason::instance != nullptr) FailReason::instance->TrackFailed(volume);
    if (GameController* controller = CanvasController()) controller->Level_Fail();
  }
  if (volume->CompareTag("junctionoff")) SetActive(aboveImg, true);
  if (volume->CompareTag("junctionon")) SetActive(aboveImg, false);
  if (volume->CompareTag("warn1")) {
    SetActive(firstWarning, true);
    // Invoke takes the method by name, so renaming one means changing its string as well.
    Invoke("FirstwarningOff", 2.0);
    volume->SetActive(false);
  }
  if (volume->CompareTag("park")) {
    stopper = true;
    Invoke("falseafterTime", 8.0);
  }
  if (volume->CompareTag("rain")) {
    volume->SetActive(false);
    ToggleRain();
  }
}

void PlayerController::OnTriggerStay(Collider* other) {
  if (other->gameObject()->CompareTag("park")) StationStep(other->gameObject());
}

void PlayerController::StationStep(GameObject* volume) {
  if (sound) sound->CheckPostSound(true);
  Log::Write(std::to_string(parkno));
  if (parkingsld) parkingsld->SetValue(0);
  parkingvalue = 0;
  SetActive(passangercam, true);
  for (const View& view : views()) {
    if (view.hiddenAtStation) SetActive(view.camera, false);
  }
  SetActive(maincontrol, false);
  SetActive(dooropenbtn, true);
  // parkno goes up by one a call: at 0 boarding is raised and parking2 replaces parking1, at 1
  // parking2 goes, and from 2 on neither happens.
  if (parkno == 0) {
    boarding.Invoke(volume, path);
    SetActive(At(parking1, levelno), false);
    SetActive(At(parking2, levelno), true);
  }
  if (parkno == 1) SetActive(At(parking2, levelno), false);
  ++parkno;
}

void PlayerController::ToggleRain() {
  // Worked out before any switching below, since it reads the same objects. An object under a
  // hidden parent counts as inactive, so every view is asked and one active rain is enough.
  bool raining = ActiveInHierarchy(rain);
  for (const View& view : views()) raining = raining || ActiveInHierarchy(view.rain);
  RenderSettings::skybox = raining ? sunnysky : rainysky;
  SetActive(rain, !raining);
  for (const View& view : views()) SetActive(view.rain, !raining);
  SetActive(directionL, raining);
  if (rains) rains->SetEnabled(!raining);
}

void PlayerController::Door_Open() {
  // Tested before the increment: with i starting at 0, the second opening completes the level 4 s
  // later.
  if (i == 1) Invoke("GameCom", 4.0);
  if (door) {
    door->SetBool("dooropen", true);
    door->SetBool("doorclose", false);
  }
  ++i;
}

void PlayerController::Door_Close() {
  if (door) {
    door->SetBool("dooropen", false);
    door->SetBool("doorclose", true);
  }
  SetActive(doorclosebtn, false);
  // The close flag stays set for this half second; DoorCloseEvent then clears both door flags.
  Invoke("DoorCloseEvent", 0.5);
}

void PlayerController::DoorCloseEvent() {
  SetActive(maincontrol, true);
  SetActive(passangercam, false);
  if (door) {
    door->SetBool("dooropen", false);
    door->SetBool("doorclose", false);
  }
  if (cam >= 0 && cam < static_cast<int>(views().size())) SetActive(views()[cam].camera, true);
}

void PlayerController::ShowOnlyView(int index) {
  const auto all = views();
  for (int view = 0; view < static_cast<int>(all.size()); ++view) {
    // An index that matches no view hides them all.
    SetActive(all[view].camera, view == index);
  }
}

void PlayerController::GameCom() {
  if (GameController* controller = CanvasController()) controller->Level_Comp();
}

void PlayerController::falseafterTime() {
  stopper = false;
}

void PlayerController::TrueStopper() {
  // Starts no timer: stopper stays set until falseafterTime runs, even one invoked earlier by a
  // park volume.
  stopper = true;
}

void PlayerController::FirstwarningOff() {
  SetActive(firstWarning, false);
}

void PlayerController::SecondwarningOff() {
  SetActive(secondWarning, false);
}

void PlayerController::StopOff() {
  SetActive(stop, false);
}

void PlayerController::lightOFF() {
  // levelno is the index read from the store in Start, so a level change after that is not seen
  // here.
  SetActive(At(redlight, levelno), false);
  SetActive(At(greenlight, levelno), true);
}

void PlayerController::Describe(ClassBuilder<PlayerController>& c) {
  c.TS_FIELDS(PlayerController, door, sound, parkingsld, parking1, path, parking2, DummyTrain,
              redlight, greenlight, aboveImg, maincam, passangercam, Drivecam, rotationcam,
              maincontrol, dooropenbtn, doorclosebtn, firstWarning, secondWarning, stop, rain,
              directionL, drivercamrain, rotaioncamrain, rains, cam, stopper, rainysky, sunnysky,
              parkingvalue, parkno, i, levelno)
      .TS_STATIC_FIELDS(PlayerController, instance)
      .resetStatic(&PlayerController::boarding)
      .TS_OPS(PlayerController, Door_Open, Door_Close, DoorCloseEvent, GameCom, falseafterTime,
              TrueStopper, FirstwarningOff, SecondwarningOff, StopOff, lightOFF);
}

}  // namespace ts
