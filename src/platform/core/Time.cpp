/*
 * Steps a frame clock and serves its values through static functions that look up the current
 * engine's TimeState on each call, so a new time scale first shows in deltaTime at the next
 * Advance.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ts {

void TimeState::Advance(float unscaledDelta) {
  unscaledDeltaTime = unscaledDelta;
  // Capped before scaling: a 2 s stall at scale 0.5 adds about 0.167 s of game time, while
  // unscaledTime gains the full 2 s.
  deltaTime = std::min(unscaledDelta, kMaximumDeltaTime) * timeScale;
  unscaledTime += unscaledDelta;
  time += deltaTime;
  // Smoothing starts from the first frame's own value, so a steady frame rate reads exactly.
  smoothDeltaTime =
      frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
  // Raised last, because the smoothing above takes a count of 0 as the first frame.
  ++frameCount;
}

float Time::deltaTime() {
  return Engine::Current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
  return Engine::Current().time().unscaledDeltaTime;
}
float Time::smoothDeltaTime() {
  return Engine::Current().time().smoothDeltaTime;
}
double Time::time() {
  return Engine::Current().time().time;
}
double Time::unscaledTime() {
  return Engine::Current().time().unscaledTime;
}
int Time::frameCount() {
  return Engine::Current().time().frameCount;
}
float Time::unscaledReferenceFrames() {
  // The stored real delta is uncapped, so it is limited here, to at most 20 reference frames.
  return std::min(unscaledDeltaTime(), TimeState::kMaximumDeltaTime) * kReferenceFrameRate;
}
float Time::timeScale() {
  return Engine::Current().time().timeScale;
}

void Time::SetTimeScale(float scale) {
  if (scale < 0) {
    Log::Write("Time scale " + std::to_string(scale) + " refused; using 0");
    scale = 0;
  }
  Engine::Current().time().timeScale = scale;
}

}  // namespace ts
