/*
 * Stateless helpers for clamped blending, angles in degrees and spring smoothing; the spring's
 * state lives in the caller's `velocity`.
 */
#include "platform/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace ts {

float Mathf::Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float Mathf::DeltaAngle(float a, float b) {
  // fmod keeps the sign of b - a and stays within one turn, so a single correction is enough: from
  // 350 to 10 it gives -340, which becomes 20.
  float delta = std::fmod(b - a, 360.0f);
  if (delta > 180) delta -= 360;
  if (delta <= -180) delta += 360;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * std::clamp(t, 0.0f, 1.0f);
}

glm::vec3 Mathf::SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity,
                            float smoothTime, float deltaTime) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float k = omega * deltaTime;
  // A rational approximation of exp(-k), the spring's decay over this step; it is 1 when deltaTime
  // is 0.
  const float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
  const glm::vec3 change = current - target;
  const glm::vec3 t = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * t) * e;
  glm::vec3 result = target + (change + t) * e;
  // Passing the target means the step overshot: stop on it.
  if (glm::dot(target - current, result - target) > 0) {
    result = target;
    velocity = glm::vec3(0.0f);
  }
  return result;
}

float Mathf::ClampAngle(float angle, float low, float high) {
  if (angle < -360) angle += 360;
  // Only one turn is removed: 370 becomes 10, but 800 becomes 440 and is left to the clamp.
  if (angle > 360) angle -= 360;
  return std::clamp(angle, low, high);
}

}  // namespace ts
