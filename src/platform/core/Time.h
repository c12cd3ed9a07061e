// The frame clock, as components read it. Game time is scaled by the global time scale; real
// (unscaled) time is not. In headless runs real time is the sum of the fixed frame steps, so a
// play script gives the same result every run.
#pragma once

namespace ts {

struct TimeState {
  double time = 0;          // game time since start, seconds
  double unscaledTime = 0;  // real time since start, seconds
  double fixedTime = 0;     // game time of the last fixed step
  float deltaTime = 0;      // this frame's game time
  float unscaledDeltaTime = 0;
  float smoothDeltaTime = 0;  // deltaTime smoothed over recent frames
  float timeScale = 1;
  int frameCount = 0;
  static constexpr float kFixedDeltaTime = 0.02f;
  // A frame never covers more game time than this, so a long stall cannot run hundreds of
  // physics steps at once.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  // Advances the clock by one frame of `unscaledDelta` real seconds.
  void Advance(float unscaledDelta);
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float fixedDeltaTime() { return TimeState::kFixedDeltaTime; }
  static double time();
  static double unscaledTime();
  // Real time since start-up; the same clock as unscaledTime.
  static double realtimeSinceStartup() { return unscaledTime(); }
  static int frameCount();
  static float timeScale();
  // Negative scales are refused (kept at 0): time never runs backwards.
  static void SetTimeScale(float scale);

  // Rules that move a fixed amount a frame were tuned at this rate. Scaled by the frames below,
  // they move the same amount a second at any rate, so a slow phone plays the same game.
  static constexpr float kReferenceFrameRate = 60.0f;
  // How many reference frames this frame's game time stands for: exactly 1 at 60 fps.
  static float referenceFrames() { return deltaTime() * kReferenceFrameRate; }
  // The same for real time, for what moves while the game is paused; a stalled frame counts as
  // no more than the longest game frame.
  static float unscaledReferenceFrames();
};

}  // namespace ts
