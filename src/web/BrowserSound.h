// The game's sound in the browser: the window's mixer, its samples handed to Web Audio a little
// ahead of what plays. Browsers start sound only from a touch or a click, so it stays silent until
// the first one (Unlock), then follows the game's audio sources.
#pragma once

#include <vector>

#include "device/AudioMixer.h"

namespace ts {

class BrowserSound {
 public:
  static constexpr int kRate = 44100;
  // Enough queued to ride over one late animation frame.
  static constexpr double kAheadSeconds = 0.15;

  // From inside a touch or click handler: makes or resumes the page's audio.
  void Unlock();
  // Mixes and queues what is missing up to kAheadSeconds ahead; `now` is the engine's real time.
  void Pump(double now);

 private:
  AudioMixer mixer_{kRate};
  std::vector<float> buffer_;
  bool unlocked_ = false;
};

}  // namespace ts
