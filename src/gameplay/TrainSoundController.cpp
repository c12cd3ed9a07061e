/*
 * Drives the engine sound from the train's speed. Start finds the audio source that Update and
 * PauseSound share, and both leave it alone while it is null. PauseTrainEvent is static, so one
 * raise reaches each enabled instance.
 */
#include "gameplay/TrainSoundController.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/spline/SplineController.h"
#include "platform/store/Prefs.h"
#include "state/StoredKeys.h"

namespace ts {

Event<bool> TrainSoundController::PauseTrainEvent;

void TrainSoundController::OnEnable() {
  PauseTrainEvent.Add(this, [this](bool isActive) { PauseSound(isActive); });
}

void TrainSoundController::OnDisable() {
  PauseTrainEvent.Remove(this);
}

void TrainSoundController::Start() {
  engineAudio = GetComponent<AudioSource>();
  if (engineAudio && Prefs::GetInt(keys::sounds) == 1) engineAudio->SetEnabled(false);
}

void TrainSoundController::Update() {
  // Read every frame: once the setting becomes 1, volume and pitch stay at their last values.
  if (engineAudio == nullptr || Prefs::GetInt(keys::sounds) == 1) return;
  const SplineController* controller = GetComponent<SplineController>();
  const float s = controller ? controller->speed : 0.0f;
  // Full volume at 37.5; the source keeps it within 0..1.
  engineAudio->SetVolume(s / 1.5f / 25.0f);
  // Pitch follows speed only from 16 to 24: 10 gives 0.5, held at 0.8, while 22 gives 1.1.
  engineAudio->pitch = std::clamp(s / 20.0f, 0.8f, 1.2f);
}

void TrainSoundController::PauseSound(bool isActive) {
  if (engineAudio) engineAudio->SetEnabled(isActive);
}

void TrainSoundController::Describe(ClassBuilder<TrainSoundController>& c) {
  c.TS_FIELDS(TrainSoundController, engineAudio)
      .resetStatic(&TrainSoundController::PauseTrainEvent)
      .TS_OPS(TrainSoundController, PauseSound);
}

}  // namespace ts
