// The drivable train's side of the level, on the train's root object: reacts to the tagged trigger
// volumes along the track, runs the station stop, animates the doors, counts the stations, toggles
// the rain and asks the level controller for failure or completion.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/core/Event.h"

namespace ts {

class Animator;
class AudioSource;
class Slider;
class SoundManager;
class WaypointPath;

class PlayerController : public Component {
 public:
  Animator* door = nullptr;
  SoundManager* sound = nullptr;
  Slider* parkingsld = nullptr;
  std::vector<GameObject*> parking1;
  std::vector<GameObject*> parking2;
  std::vector<WaypointPath*> path;  // the boarding paths, one per passenger slot of a station
  std::vector<GameObject*> DummyTrain;
  std::vector<GameObject*> redlight;
  std::vector<GameObject*> greenlight;
  GameObject* aboveImg = nullptr;
  GameObject* maincam = nullptr;
  GameObject* passangercam = nullptr;
  GameObject* Drivecam = nullptr;
  GameObject* rotationcam = nullptr;
  GameObject* maincontrol = nullptr;
  GameObject* dooropenbtn = nullptr;
  GameObject* doorclosebtn = nullptr;
  GameObject* firstWarning = nullptr;
  GameObject* secondWarning = nullptr;
  GameObject* stop = nullptr;
  GameObject* rain = nullptr;
  GameObject* directionL = nullptr;
  GameObject* drivercamrain = nullptr;
  GameObject* rotaioncamrain = nullptr;
  AudioSource* rains = nullptr;
  int cam = 0;
  bool stopper = false;
  std::string rainysky = "rain";
  std::string sunnysky = "day";

  // The views of the camera button by view index (`cam`): each camera with the rain overlay that
  // rides on it (the outside view has none). A station stop hides the outside and cab views and
  // leaves the orbit view on behind the platform view.
  enum ViewIndex { kOutside = 0, kCab = 1, kOrbit = 2 };
  struct View {
    GameObject* camera;
    GameObject* rain;
    bool hiddenAtStation;
  };
  std::array<View, 3> views() const {
    return {{{maincam, nullptr, true},
             {Drivecam, drivercamrain, true},
             {rotationcam, rotaioncamrain, false}}};
  }
  // Shows view `index` and hides the others; an index outside the table hides them all.
  void ShowOnlyView(int index);

  static PlayerController* instance;
  // Raised at the first station stop of a level with the stop volume and the train's boarding
  // paths. The station on that volume hands the paths to its passengers; raising it keeps the
  // train from knowing the passengers' classes.
  static Event<GameObject*, const std::vector<WaypointPath*>&> boarding;

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;

  void Door_Open();
  void Door_Close();
  void DoorCloseEvent();
  void GameCom();
  void falseafterTime();
  void TrueStopper();
  void FirstwarningOff();
  void SecondwarningOff();
  void StopOff();
  void lightOFF();

  static void Describe(ClassBuilder<PlayerController>& c);

 private:
  void StationStep(GameObject* volume);
  void ToggleRain();

  float parkingvalue = 0;
  int parkno = 0;
  int i = 0;
  int levelno = 0;
};

}  // namespace ts
