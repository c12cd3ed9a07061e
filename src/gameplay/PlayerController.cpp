#include "gameplay/PlayerController.h"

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
Event<GameObject*, const std::vector<WaypointPath*>&> PlayerController::boarding;

namespace {

bool ActiveInHierarchy(const GameObject* object) {
  return object != nullptr && object->activeInHierarchy();
}

GameObject* At(const std::vector<GameObject*>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

GameController* CanvasController() {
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
  if (instance == this) instance = nullptr;
}

// Each tag is tested on its own, in this order, as the track's volumes expect.
void PlayerController::OnTriggerEnter(Collider* other) {
  GameObject* volume = other->gameObject();
  if (volume->CompareTag("over")) {
    if (GameController* controller = CanvasController()) controller->Level_Fail();
  }
  if (volume->CompareTag("junctionoff")) SetActive(aboveImg, true);
  if (volume->CompareTag("junctionon")) SetActive(aboveImg, false);
  if (volume->CompareTag("warn1")) {
    SetActive(firstWarning, true);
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
  SetActive(maincam, false);
  SetActive(Drivecam, false);
  SetActive(maincontrol, false);
  SetActive(dooropenbtn, true);
  if (parkno == 0) {
    boarding.Invoke(volume, path);
    SetActive(At(parking1, levelno), false);
    SetActive(At(parking2, levelno), true);
  }
  if (parkno == 1) SetActive(At(parking2, levelno), false);
  ++parkno;
}

void PlayerController::ToggleRain() {
  const bool raining = ActiveInHierarchy(rain) || ActiveInHierarchy(drivercamrain) ||
                       ActiveInHierarchy(rotaioncamrain);
  RenderSettings::skybox = raining ? sunnysky : rainysky;
  SetActive(rain, !raining);
  SetActive(drivercamrain, !raining);
  SetActive(rotaioncamrain, !raining);
  SetActive(directionL, raining);
  if (rains) rains->SetEnabled(!raining);
}

void PlayerController::Door_Open() {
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
  Invoke("DoorCloseEvent", 0.5);
}

void PlayerController::DoorCloseEvent() {
  SetActive(maincontrol, true);
  SetActive(passangercam, false);
  if (door) {
    door->SetBool("dooropen", false);
    door->SetBool("doorclose", false);
  }
  if (cam == 2) SetActive(rotationcam, true);
  if (cam == 1) SetActive(Drivecam, true);
  if (cam == 0) SetActive(maincam, true);
}

void PlayerController::GameCom() {
  if (GameController* controller = CanvasController()) controller->Level_Comp();
}

void PlayerController::falseafterTime() {
  stopper = false;
}

void PlayerController::TrueStopper() {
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
  SetActive(At(redlight, levelno), false);
  SetActive(At(greenlight, levelno), true);
}

void PlayerController::Describe(ClassBuilder<PlayerController>& c) {
  c.field("door", &PlayerController::door)
      .field("sound", &PlayerController::sound)
      .field("parkingsld", &PlayerController::parkingsld)
      .field("parking1", &PlayerController::parking1)
      .field("path", &PlayerController::path)
      .field("parking2", &PlayerController::parking2)
      .field("DummyTrain", &PlayerController::DummyTrain)
      .field("redlight", &PlayerController::redlight)
      .field("greenlight", &PlayerController::greenlight)
      .field("aboveImg", &PlayerController::aboveImg)
      .field("maincam", &PlayerController::maincam)
      .field("passangercam", &PlayerController::passangercam)
      .field("Drivecam", &PlayerController::Drivecam)
      .field("rotationcam", &PlayerController::rotationcam)
      .field("maincontrol", &PlayerController::maincontrol)
      .field("dooropenbtn", &PlayerController::dooropenbtn)
      .field("doorclosebtn", &PlayerController::doorclosebtn)
      .field("firstWarning", &PlayerController::firstWarning)
      .field("secondWarning", &PlayerController::secondWarning)
      .field("stop", &PlayerController::stop)
      .field("rain", &PlayerController::rain)
      .field("directionL", &PlayerController::directionL)
      .field("drivercamrain", &PlayerController::drivercamrain)
      .field("rotaioncamrain", &PlayerController::rotaioncamrain)
      .field("rains", &PlayerController::rains)
      .field("cam", &PlayerController::cam)
      .field("stopper", &PlayerController::stopper)
      .field("rainysky", &PlayerController::rainysky)
      .field("sunnysky", &PlayerController::sunnysky)
      .field("parkingvalue", &PlayerController::parkingvalue)
      .field("parkno", &PlayerController::parkno)
      .field("i", &PlayerController::i)
      .field("levelno", &PlayerController::levelno)
      .staticField("instance", &PlayerController::instance)
      .resetStatic(&PlayerController::boarding)
      .op("Door_Open", &PlayerController::Door_Open)
      .op("Door_Close", &PlayerController::Door_Close)
      .op("DoorCloseEvent", &PlayerController::DoorCloseEvent)
      .op("GameCom", &PlayerController::GameCom)
      .op("falseafterTime", &PlayerController::falseafterTime)
      .op("TrueStopper", &PlayerController::TrueStopper)
      .op("FirstwarningOff", &PlayerController::FirstwarningOff)
      .op("SecondwarningOff", &PlayerController::SecondwarningOff)
      .op("StopOff", &PlayerController::StopOff)
      .op("lightOFF", &PlayerController::lightOFF);
}

}  // namespace ts
