/*
 * Disables the music source at start when the stored switch reads 1, so here 1 means silent, and
 * offers the component to other code through a static pointer.
 */
#include "frontend/SoundManagerMM.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"
#include "state/StoredKeys.h"

namespace ts {

SoundManagerMM* SoundManagerMM::instance = nullptr;

void SoundManagerMM::OnEnable() {
  instance = this;
}

void SoundManagerMM::Start() {
  if (Prefs::GetInt(keys::music) == 1) PauseMusic(false);
}

void SoundManagerMM::OnDestroy() {
  // A newer instance may already hold the pointer, so only the current holder clears it.
  if (instance == this) instance = nullptr;
}

void SoundManagerMM::PauseMusic(bool on) {
  if (source1 != nullptr) source1->SetEnabled(on);
}

void SoundManagerMM::Describe(ClassBuilder<SoundManagerMM>& c) {
  c.TS_STATIC_FIELDS(SoundManagerMM, instance)
      .TS_FIELDS(SoundManagerMM, source1)
      .TS_OPS(SoundManagerMM, PauseMusic);
}

}  // namespace ts
