// The game's sound out of the speakers: an SDL2 audio device fed from the main thread each frame
// with what the mixer makes of the active audio sources, a few frames ahead. No sound device (a
// server, CI) is no error: the game runs silent and says so once.
#pragma once

#include <cstdint>
#include <vector>

#include "device/AudioMixer.h"

namespace ts {

class AudioOut {
 public:
  AudioOut() = default;
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Opens the default device; false (logged) when there is none.
  bool Open();
  bool open() const { return device_ != 0; }
  // Tops the device's queue up with what the sources play now; `now` is the engine's real time.
  void Pump(double now);

 private:
  uint32_t device_ = 0;
  bool started_ = false;
  AudioMixer mixer_{kRate};
  std::vector<float> buffer_;
  static constexpr int kRate = 48000;
  // Kept queued ahead of the speaker: enough to ride out a slow frame, short enough that a
  // horn sounds when the button is pressed.
  static constexpr double kAheadSeconds = 0.06;
};

}  // namespace ts
