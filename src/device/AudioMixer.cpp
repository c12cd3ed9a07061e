/*
 * Each Mix matches the sounds the sources report to voices kept from the last call, adds every
 * voice into the output, then drops the voices no source reported. Samples are made on a clip's
 * first play and cached by clip name. The order matters: voices are swept before long clips are
 * released, since the release asks the remaining voices what is still playing.
 */
#include "device/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "device/ClipSynth.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace ts {

namespace {

// The source's own clip is sounding. A playing clip's time moves every frame after the one it
// started in; a stopped or finished one is back at 0.
bool ClipSounds(const AudioSource& source, double now) {
  if (source.clip == nullptr || source.isPaused() || !source.isPlaying()) return false;
  // A clip started in this very frame still has time 0, so its start is compared with `now` to let
  // it through.
  return source.time() > 0 || source.startedAt() == now;
}

constexpr float kToUnit = 1.0f / 32767;

}  // namespace

void AudioMixer::Mix(const std::vector<AudioSource*>& sources, double now, float* out, int frames) {
  // Render adds to the buffer, so it has to start from silence.
  std::fill(out, out + frames, 0.0f);
  for (Voice& voice : voices_) voice.seen = false;
  for (const AudioSource* source : sources) {
    // A muted source still plays, silently: its voices keep their place.
    const float gain = source->mute ? 0.0f : source->volume;
    const float speed = std::fabs(source->pitch);
    if (ClipSounds(*source, now)) {
      Voice& voice = VoiceFor(source, source->clip, source->startedAt(), false, source->time());
      Render(voice, gain, speed, source->loop, out, frames);
    }
    for (const AudioSource::OneShot& shot : source->oneShots()) {
      Voice& voice = VoiceFor(source, shot.clip, shot.startedAt, true, shot.time);
      Render(voice, gain * shot.volumeScale, speed, false, out, frames);
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.seen; });
  ReleaseLongClipsOfGoneSources(sources);
  // Many voices at once must not wrap round: soften the peaks instead.
  for (int i = 0; i < frames; ++i) {
    if (std::fabs(out[i]) > 0.8f) out[i] = std::tanh(out[i]);
  }
}

AudioMixer::Voice& AudioMixer::VoiceFor(const AudioSource* source, const AudioClip* clip,
                                        double startedAt, bool oneShot, double time) {
  for (Voice& v : voices_) {
    // The start time is part of the identity: a clip started again gets a new voice from its
    // beginning, and the old one goes unseen and is dropped. `time` only places a new voice; a
    // known one goes by its own cursor.
    if (v.source == source && v.clip == clip && v.startedAt == startedAt && v.oneShot == oneShot) {
      v.seen = true;
      return v;
    }
  }
  voices_.push_back({source, clip, startedAt, oneShot, time, true, false});
  return voices_.back();
}

void AudioMixer::Render(Voice& voice, float gain, float speed, bool loop, float* out, int frames) {
  if (voice.finished) return;
  const std::span<const int16_t> samples = Samples(voice);
  if (samples.empty()) return;
  const double count = static_cast<double>(samples.size());
  double at = voice.cursor * rate_;  // in samples
  for (int i = 0; i < frames; ++i) {
    if (at >= count) {
      if (!loop) {
        // The voice stays listed while the source still reports it. Were it removed here, VoiceFor
        // would make a new one and the clip's tail would sound again.
        voice.finished = true;
        return;
      }
      at = std::fmod(at, count);
    }
    const size_t a = static_cast<size_t>(at);
    // The last sample blends into the first when looping and into itself otherwise, so nothing is
    // read past the end. At position 10.5 the output is the mean of samples 10 and 11.
    const size_t b = a + 1 < samples.size() ? a + 1 : (loop ? 0 : a);
    const float f = static_cast<float>(at - a);
    out[i] += gain * kToUnit * (samples[a] * (1 - f) + samples[b] * f);
    at += speed;
  }
  voice.cursor = at / rate_;
}

std::span<const int16_t> AudioMixer::Samples(const Voice& voice) {
  const AudioClip& clip = *voice.clip;
  auto it = samples_.find(clip.name);
  if (it == samples_.end()) {
    it = samples_.emplace(clip.name, Made{ClipSynth::MakeSixteenBits(clip, rate_), nullptr}).first;
  }
  // Noted on every request, because the release of long clips depends on who played the clip last.
  it->second.lastSource = voice.source;
  return it->second.samples;
}

void AudioMixer::ReleaseLongClipsOfGoneSources(const std::vector<AudioSource*>& sources) {
  const auto longest = static_cast<size_t>(kLongClipSeconds * rate_);
  std::erase_if(samples_, [&](const auto& entry) {
    // Named plainly, not bound: clang 14 cannot capture a structured binding in the lambda below.
    const std::string& name = entry.first;
    const Made& made = entry.second;
    // At 48000 samples a second the limit is 480000 samples; a clip of exactly that size is kept.
    if (made.samples.size() <= longest) return false;
    const auto playing = [&](const Voice& v) { return v.clip->name == name; };
    return std::find(sources.begin(), sources.end(), made.lastSource) == sources.end() &&
           std::none_of(voices_.begin(), voices_.end(), playing);
  });
}

size_t AudioMixer::samplesHeld() const {
  size_t held = 0;
  for (const auto& [name, made] : samples_) held += made.samples.size();
  return held;
}

}  // namespace ts
