/*
 * Plays the level's sounds over two sources, one for music and radio and one for effects. The
 * methods that start a sound read the stored switch first, while the pause methods enable or
 * disable the sources themselves. Effects other than the horn go out as one-shots; the horn is set
 * as the source's clip and played from there.
 */
#include "gameplay/SoundManager.h"

#include "gameplay/TrainSoundController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"
#include "state/StoredKeys.h"

namespace ts {

// Only a stored 1 means off; any other value leaves the effects on. MusicOn reads its switch the
// same way.
bool SoundManager::EffectsOn() {
  return Prefs::GetInt(keys::sounds) != 1;
}

bool SoundManager::MusicOn() {
  return Prefs::GetInt(keys::music) != 1;
}

void SoundManager::Start() {
  if (source2 && Prefs::GetInt(keys::sounds) == 1) source2->SetEnabled(false);
  if (source1 && Prefs::GetInt(keys::music) == 1) source1->SetEnabled(false);
}

// The flag runs against the name: true enables the source and false disables it. PauseMusic and
// pauseSounds take theirs in the same sense.
void SoundManager::PauseSound(bool isStop) {
  if (source2) source2->SetEnabled(isStop);
}

void SoundManager::PauseMusic(bool isStop) {
  if (source1) source1->SetEnabled(isStop);
}

// The music source plays whenever it is enabled, so switching it back on after a pause would
// bring back music the player had switched off: it comes back only while music is on.
void SoundManager::pauseSounds(bool isPause) {
  if (source1) source1->SetEnabled(isPause && MusicOn());
  // The effects source needs no look at its switch here, because each method that plays an effect
  // checks EffectsOn itself.
  if (source2) source2->SetEnabled(isPause);
  TrainSoundController::PauseTrainEvent.Invoke(isPause);
}

void SoundManager::OneShot(const AudioClip* clip) {
  if (source2 && clip) source2->PlayOneShot(clip);
}

void SoundManager::ButtonClickSound() {
  if (EffectsOn()) OneShot(buttonclick);
}

void SoundManager::HornSound() {
  // A new horn waits until the current one has ended.
  if (!EffectsOn() || source2 == nullptr || source2->isPlaying()) return;
  source2->clip = HornSoundclip;
  source2->Play();
}

void SoundManager::HornSoundoff() {
  if (!EffectsOn() || source2 == nullptr) return;
  source2->clip = HornSoundclip;
  source2->Stop();
}

void SoundManager::signalBlinkSounds() {
  if (EffectsOn()) OneShot(blinksound);
}

// Silent below a speed of 5, and while the effects source is still playing, so repeated calls
// during one braking do not pile up.
void SoundManager::trainBrakeSounds(float speed) {
  if (speed >= 5 && EffectsOn() && source2 && !source2->isPlaying()) OneShot(trainBrakeSound);
}

void SoundManager::passengerSounds() {
  if (EffectsOn()) OneShot(passengerSound);
}

// Each call starts the next clip. With three clips, calls one to three play them in order, the
// fourth only sets the count back to 0, and the fifth plays the first again.
void SoundManager::RadioSounds() {
  if (!MusicOn() || source1 == nullptr) return;
  if (count < static_cast<int>(radiosounds.size())) {
    source1->clip = radiosounds[count];
    source1->Play();
    ++count;
  } else {
    count = 0;
  }
}

void SoundManager::BusDoorOpenSound(bool) {
  if (EffectsOn()) OneShot(busdoorOpen);
}

void SoundManager::CheckPostSound(bool isActive) {
  if (!EffectsOn() || source2 == nullptr) return;
  if (!isActive || source2->isPlaying()) {
    source2->volume = 1;
    return;
  }
  // The half volume stays on the shared effects source until a later call, with false or while the
  // source is playing, sets it back to 1.
  source2->volume = 0.5f;
  OneShot(walkieTalkieSound);
}

void SoundManager::Describe(ClassBuilder<SoundManager>& c) {
  c.TS_FIELDS(SoundManager, source1, source2, buttonclick, HornSoundclip, blinksound, radiosounds,
              busdoorOpen, walkieTalkieSound, trainBrakeSound, passengerSound, count)
      .TS_OPS(SoundManager, PauseSound, PauseMusic, pauseSounds, ButtonClickSound, HornSound,
              HornSoundoff, signalBlinkSounds, trainBrakeSounds, passengerSounds, RadioSounds,
              BusDoorOpenSound, CheckPostSound);
}

}  // namespace ts
