// The main menu's music, silenced while the stored "music" switch is off.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class AudioSource;

class SoundManagerMM : public Component {
 public:
  static SoundManagerMM* instance;  // the one enabled last

  AudioSource* source1 = nullptr;

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  // Enabling the source starts the music again; disabling it stops it.
  void PauseMusic(bool on);

  static void Describe(ClassBuilder<SoundManagerMM>& c);
};

}  // namespace ts
