#include "web/BrowserSound.h"

#include <emscripten.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace ts {

namespace {

EM_JS(void, ts_web_sound_unlock, (int rate), {
  try {
    if (!Module.tsAudio) {
      Module.tsAudio = new AudioContext({sampleRate : rate});
      Module.tsAudioNext = 0;
    }
    Module.tsAudio.resume();
  } catch (e) {
    console.log("Audio: the page cannot play sound (" + e + ")");
  }
});

// Seconds of sound queued and not yet played, or -1 while the page's audio is not running.
EM_JS(double, ts_web_sound_queued, (), {
  const audio = Module.tsAudio;
  if (!audio || audio.state != "running") return -1;
  return Math.max(0, Module.tsAudioNext - audio.currentTime);
});

// Plays `count` mono samples right after what is queued.
EM_JS(void, ts_web_sound_queue, (const float* samples, int count, int rate), {
  const audio = Module.tsAudio;
  const buffer = audio.createBuffer(1, count, rate);
  buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
  const source = audio.createBufferSource();
  source.buffer = buffer;
  source.connect(audio.destination);
  const start = Math.max(audio.currentTime + 0.01, Module.tsAudioNext);
  source.start(start);
  Module.tsAudioNext = start + count / rate;
});

}  // namespace

void BrowserSound::Unlock() {
  ts_web_sound_unlock(kRate);
  if (unlocked_) return;
  unlocked_ = true;
  Log::Write("Audio: playing through Web Audio from the first touch");
}

void BrowserSound::Pump(double now) {
  if (!unlocked_) return;
  const double queued = ts_web_sound_queued();
  if (queued < 0) return;
  const int wanted = static_cast<int>((kAheadSeconds - queued) * kRate);
  if (wanted < kRate / 100) return;  // no slivers: a few milliseconds at least
  buffer_.assign(wanted, 0.0f);
  mixer_.Mix(AudioSource::Active(), now, buffer_.data(), wanted);
  ts_web_sound_queue(buffer_.data(), wanted, kRate);
}

}  // namespace ts
