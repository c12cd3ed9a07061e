// A sound emitter on a scene object: one clip that Play starts over, and any number of
// overlapping one-shots (button clicks, a horn over the engine hum). Sound runs on real time, so
// a paused game (time scale 0) keeps its music. Headless the source keeps the clip's timing:
// a clip plays for length / |pitch| seconds, or forever when looping. Disabling the source or
// deactivating its object stops everything it plays.
//
// The window's mixer walks Active() every frame and reads clip, time(), oneShots(), volume,
// pitch and mute; nothing here makes a sound.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/core/PerEngine.h"

namespace ts {

class AudioSource : public Component {
 public:
  struct OneShot {
    const AudioClip* clip;
    float volumeScale;
    float time;        // seconds into the clip
    double startedAt;  // real time it started
  };

  const AudioClip* clip = nullptr;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed; negative plays at the same speed (headless)
  bool loop = false;
  bool playOnAwake = false;  // plays whenever the source becomes enabled
  bool mute = false;         // still plays (and counts as playing), silently

  void SetVolume(float v);

  // Starts the clip from the beginning; no clip plays nothing.
  void Play();
  void PlayOneShot(const AudioClip* shot, float volumeScale = 1);
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // The clip or a one-shot is sounding (a paused clip is not).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the clip.
  float time() const { return time_; }
  // Real time at which the clip last started.
  double startedAt() const { return startedAt_; }
  const std::vector<OneShot>& oneShots() const { return oneShots_; }

  // The enabled sources of the running engine, in the order they were enabled.
  static const std::vector<AudioSource*>& Active();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(ClassBuilder<AudioSource>& c);

 private:
  // Seconds of clip played in `dt` real seconds.
  float Advance(float dt) const;
  void AdvanceClip(float dt);

  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  double startedAt_ = 0;
  std::vector<OneShot> oneShots_;
  static PerEngine<std::vector<AudioSource*>> active_;
};

}  // namespace ts
