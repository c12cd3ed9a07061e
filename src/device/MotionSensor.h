// The device's accelerometer, where it has one (a tablet, a convertible): how far the screen is
// tilted forward, from the direction gravity pulls in it. Nothing on a device without one.
#pragma once

#include <optional>

struct _SDL_Sensor;

namespace ts {

class MotionSensor {
 public:
  MotionSensor() = default;
  ~MotionSensor();
  MotionSensor(const MotionSensor&) = delete;
  MotionSensor& operator=(const MotionSensor&) = delete;

  // Opens the first accelerometer; false (and nothing logged) when there is none.
  bool Open();
  // Degrees the top of the screen leans away from the player: 0 held upright, 90 lying flat face
  // up. Nothing when no sensor is open or it gave no reading.
  std::optional<float> ForwardTilt() const;

 private:
  _SDL_Sensor* sensor_ = nullptr;
};

}  // namespace ts
