// The small pieces of scalar and vector maths that camera and gauge behaviours share: clamped
// interpolation, interpolation of angles along the shorter arc, and critically damped smoothing.
#pragma once

#include <glm/glm.hpp>

namespace ts {

class Mathf {
 public:
  // a + (b - a) * t with t clamped to [0, 1].
  static float Lerp(float a, float b, float t);
  // The signed difference b - a in degrees, in (-180, 180].
  static float DeltaAngle(float a, float b);
  // From a towards b along the shorter arc, t clamped to [0, 1].
  static float LerpAngle(float a, float b, float t);
  // One step of a critically damped spring from `current` towards `target`: it arrives in about
  // `smoothTime` seconds without overshooting. `velocity` carries the spring's state between
  // steps; passing the target stops it there with zero velocity.
  static glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity,
                              float smoothTime, float deltaTime);
  // Pitch kept as the camera behaviours keep it: one turn added below -360, one taken off above
  // 360, then clamped to [low, high].
  static float ClampAngle(float angle, float low, float high);
};

}  // namespace ts
