// The engine sound of a train: its volume and pitch follow the speed of the spline controller on
// the same object.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/core/Event.h"

namespace ts {

class AudioSource;

class TrainSoundController : public Component {
 public:
  // true = engine sounds on, false = off; raised by the sound manager's pauseSounds.
  static Event<bool> PauseTrainEvent;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void PauseSound(bool isActive);

  static void Describe(ClassBuilder<TrainSoundController>& c);

 private:
  AudioSource* engineAudio = nullptr;
};

}  // namespace ts
