// Mixes what the game's audio sources play into one stream of samples: each source's clip and
// its one-shots, at the source's volume and pitch, looping where the source loops. It follows
// the sources from outside: a voice starts when a source starts a sound and ends when the source
// no longer plays it, and keeps its own place in the clip between calls, so the stream runs on
// without gaps while the engine steps frames of any length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace ts {

class AudioSource;
struct AudioClip;

class AudioMixer {
 public:
  explicit AudioMixer(int sampleRate) : rate_(sampleRate) {}

  // Writes the next `frames` mono samples of what `sources` play now; `now` is the engine's
  // real time (a clip started this frame sounds although its time has not moved yet).
  void Mix(const std::vector<AudioSource*>& sources, double now, float* out, int frames);

  int sampleRate() const { return rate_; }
  int voices() const { return static_cast<int>(voices_.size()); }
  // Samples kept made, over every clip.
  size_t samplesHeld() const;

  // A clip longer than this (the music, the radio tunes) is let go once the source that last
  // played it is off (disabled, its scene unloaded) and nothing plays it: a minute of music is
  // megabytes, and the menu's is not heard again while driving. Making one again costs a stall of
  // tens of milliseconds, so a radio that goes round its tunes keeps them while its source lives.
  // Shorter clips (horn, doors, rain) stay made, as they come back often.
  static constexpr double kLongClipSeconds = 10;

 private:
  struct Voice {
    const AudioSource* source;
    const AudioClip* clip;
    double startedAt;
    bool oneShot;
    double cursor;  // seconds into the clip
    bool seen;
    // Ran off its end while the source, which lags the mix, still counts it as playing.
    bool finished;
  };

  Voice& VoiceFor(const AudioSource* source, const AudioClip* clip, double startedAt, bool oneShot,
                  double time);
  // Adds `frames` samples of the voice at `gain` and `speed`, up to the clip's end unless looping.
  void Render(Voice& voice, float gain, float speed, bool loop, float* out, int frames);
  std::span<const int16_t> Samples(const Voice& voice);
  void ReleaseLongClipsOfGoneSources(const std::vector<AudioSource*>& sources);

  int rate_;
  std::vector<Voice> voices_;
  // By clip name, made at first play. 16 bits a sample is what the sound card gets in the end,
  // and half the memory of floats.
  struct Made {
    std::vector<int16_t> samples;
    const AudioSource* lastSource;  // only compared, never followed: it may be gone
  };
  std::map<std::string, Made> samples_;
};

}  // namespace ts
