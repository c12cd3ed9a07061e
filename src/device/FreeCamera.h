// The scene viewer's own camera, apart from the scene: it looks round by yaw and pitch (no roll,
// so the horizon stays level) and flies along where it looks. Our world is left-handed: +X right,
// +Y up, +Z forward; yaw 0 looks along +Z, positive yaw turns right, positive pitch looks up.
#pragma once

#include <glm/glm.hpp>

#include "device/SceneRenderer.h"

namespace ts {

class FreeCamera {
 public:
  // Metres a second before the wheel changes it, and the range the wheel keeps it in.
  static constexpr float kStartSpeed = 20;
  static constexpr float kMinSpeed = 1;
  static constexpr float kMaxSpeed = 500;
  // Each wheel step changes the speed by this factor; Shift flies this many times faster.
  static constexpr float kWheelFactor = 1.25f;
  static constexpr float kFastFactor = 4;
  // Degrees turned a pixel dragged; pitch stops short of straight up and down.
  static constexpr float kDegreesPerPixel = 0.2f;
  static constexpr float kMaxPitch = 89;
  static constexpr float kFarClip = 5000;

  // Puts the camera at `eye` looking along `forward` (any length but zero).
  void Place(glm::vec3 eye, glm::vec3 forward);
  void Place(glm::vec3 eye, float yaw, float pitch);
  // A drag of `pixels` (x right, y down on the screen) turns the view with it.
  void Look(glm::vec2 pixels);
  // Flies for `seconds`; `move` is x right, y up, z forward, each -1..1. Up is the world's up.
  void Fly(glm::vec3 move, float seconds, bool fast);
  // Wheel steps away from the user (positive) speed up, toward slow down.
  void Wheel(float steps);

  glm::vec3 eye() const { return eye_; }
  glm::vec3 forward() const;
  glm::vec3 right() const;
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  float speed() const { return speed_; }
  CameraPose pose() const;

 private:
  glm::vec3 eye_{0.0f};
  float yaw_ = 0, pitch_ = 0;  // degrees
  float speed_ = kStartSpeed;
};

}  // namespace ts
