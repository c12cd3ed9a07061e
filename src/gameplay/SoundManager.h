// The gameplay scene's sound-effect and music player. It honours the stored "sounds" and "music"
// switches, read at every call, so a change in the settings panel takes effect at once.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class AudioSource;
struct AudioClip;

class SoundManager : public Component {
 public:
  AudioSource* source1 = nullptr;  // music and radio
  AudioSource* source2 = nullptr;  // sound effects
  const AudioClip* buttonclick = nullptr;
  const AudioClip* HornSoundclip = nullptr;
  const AudioClip* blinksound = nullptr;
  std::vector<const AudioClip*> radiosounds;
  const AudioClip* busdoorOpen = nullptr;
  const AudioClip* walkieTalkieSound = nullptr;
  const AudioClip* trainBrakeSound = nullptr;
  const AudioClip* passengerSound = nullptr;

  void Start() override;

  void PauseSound(bool isStop);
  void PauseMusic(bool isStop);
  void pauseSounds(bool isPause);
  void ButtonClickSound();
  void HornSound();
  void HornSoundoff();
  void signalBlinkSounds();
  void trainBrakeSounds(float speed);
  void passengerSounds();
  void RadioSounds();
  void BusDoorOpenSound(bool temp);
  void CheckPostSound(bool isActive);

  static void Describe(ClassBuilder<SoundManager>& c);

 private:
  static bool EffectsOn();
  static bool MusicOn();
  void OneShot(const AudioClip* clip);

  int count = 0;
};

}  // namespace ts
