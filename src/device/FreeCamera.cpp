/*
 * Holds a position, a yaw and a pitch, and works out the view directions from the two angles
 * whenever they are asked for.
 */
#include "device/FreeCamera.h"

#include <algorithm>
#include <cmath>

namespace ts {

void FreeCamera::Place(glm::vec3 eye, glm::vec3 forward) {
  const glm::vec3 f = glm::normalize(forward);
  // Yaw is measured from +Z towards +X, so (1, 0, 0) gives 90. The clamp matters because rounding
  // can leave f.y just past 1, where asin gives NaN.
  Place(eye, glm::degrees(std::atan2(f.x, f.z)),
        glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f))));
}

void FreeCamera::Place(glm::vec3 eye, float yaw, float pitch) {
  eye_ = eye;
  // Wraps into -180..180, so 270 becomes -90.
  yaw_ = std::remainder(yaw, 360.0f);
  pitch_ = std::clamp(pitch, -kMaxPitch, kMaxPitch);
}

void FreeCamera::Look(glm::vec2 pixels) {
  yaw_ = std::remainder(yaw_ + pixels.x * kDegreesPerPixel, 360.0f);
  pitch_ = std::clamp(pitch_ - pixels.y * kDegreesPerPixel, -kMaxPitch, kMaxPitch);
}

void FreeCamera::Fly(glm::vec3 move, float seconds, bool fast) {
  const float metres = speed_ * seconds * (fast ? kFastFactor : 1.0f);
  eye_ += (right() * move.x + glm::vec3(0, move.y, 0) + forward() * move.z) * metres;
}

void FreeCamera::Wheel(float steps) {
  // A power makes opposite steps cancel within the limits: 20 to 25 and back.
  speed_ = std::clamp(speed_ * std::pow(kWheelFactor, steps), kMinSpeed, kMaxSpeed);
}

glm::vec3 FreeCamera::forward() const {
  const float yaw = glm::radians(yaw_), pitch = glm::radians(pitch_);
  return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

glm::vec3 FreeCamera::right() const {
  const float yaw = glm::radians(yaw_);
  // Pitch is left out, which keeps this level and of unit length.
  return {std::cos(yaw), 0, -std::sin(yaw)};
}

CameraPose FreeCamera::pose() const {
  CameraPose pose;
  pose.eye = eye_;
  pose.forward = forward();
  pose.up = {0, 1, 0};
  pose.farClip = kFarClip;
  return pose;
}

}  // namespace ts
