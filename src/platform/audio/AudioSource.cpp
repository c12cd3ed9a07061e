/*
 * Tracks how far a clip and its one-shots have played, in unscaled time. Play and PlayOneShot
 * stamp the start, Update moves the positions on and drops what has ended, and Pause holds only
 * the clip. OnEnable and OnDisable keep the per-engine list behind Active in step with the enabled
 * sources.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClipCodec.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace ts {

PerEngine<std::vector<AudioSource*>> AudioSource::active_;

void AudioSource::SetVolume(float v) {
  // NaN gets its own case because clamp would hand it back unchanged.
  volume = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::Play() {
  playing_ = clip != nullptr;
  paused_ = false;
  time_ = 0;
  startedAt_ = Time::unscaledTime();
}

void AudioSource::PlayOneShot(const AudioClip* shot, float volumeScale) {
  if (shot == nullptr) return;
  oneShots_.push_back({shot, volumeScale, 0, Time::unscaledTime()});
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  paused_ = playing_;
}

void AudioSource::UnPause() {
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  return (playing_ && !paused_) || !oneShots_.empty();
}

const std::vector<AudioSource*>& AudioSource::Active() {
  return active_.Get();
}

void AudioSource::OnEnable() {
  active_.Get().push_back(this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  auto& active = active_.Get();
  active.erase(std::remove(active.begin(), active.end(), this), active.end());
}

float AudioSource::Advance(float dt) const {
  // A pitch of -2 turns a 0.5 s step into 1 s of clip; at pitch 0 the position stands still, so a
  // clip with any length does not end by itself.
  return dt * std::fabs(pitch);
}

void AudioSource::AdvanceClip(float dt) {
  // The game may take the clip away while it plays.
  if (clip == nullptr) playing_ = false;
  if (!playing_ || paused_) return;
  time_ += Advance(dt);
  if (time_ < clip->length) return;
  // fmod keeps the overshoot, so a 2 s clip at 2.25 goes on from 0.25 and the loop stays in time.
  // A zero length takes the other branch, since fmod by zero gives NaN.
  if (loop && clip->length > 0) {
    time_ = std::fmod(time_, clip->length);
  } else {
    playing_ = false;
    time_ = 0;
  }
}

// Sound started during this frame began at this frame's time: the frame's step came before it,
// so it does not count.
void AudioSource::Update() {
  const float dt = Time::unscaledDeltaTime();
  const double now = Time::unscaledTime();
  if (startedAt_ != now) AdvanceClip(dt);
  for (OneShot& shot : oneShots_) {
    if (shot.startedAt != now) shot.time += Advance(dt);
  }
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [](const OneShot& s) { return s.time >= s.clip->length; }),
                  oneShots_.end());
}

void AudioSource::Describe(ClassBuilder<AudioSource>& c) {
  c.TS_FIELDS(AudioSource, clip)
      .field(TS_NAMED(AudioSource, volume), &AudioSource::SetVolume)
      .TS_FIELDS(AudioSource, pitch, loop, playOnAwake, mute)
      .TS_OPS(AudioSource, Play, Stop, Pause, UnPause)
      .resetStatic(&active_);
  AudioClip::ResetWithEngine(c);
}

}  // namespace ts
