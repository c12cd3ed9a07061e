#include "device/MotionSensor.h"

#include <SDL.h>

#include <cmath>

namespace ts {

MotionSensor::~MotionSensor() {
  if (sensor_) SDL_SensorClose(sensor_);
}

bool MotionSensor::Open() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
  for (int i = 0; i < SDL_NumSensors() && sensor_ == nullptr; ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor_ = SDL_SensorOpen(i);
  }
  return sensor_ != nullptr;
}

std::optional<float> MotionSensor::ForwardTilt() const {
  float g[3] = {0, 0, 0};
  if (sensor_ == nullptr || SDL_SensorGetData(sensor_, g, 3) != 0) return std::nullopt;
  // At rest the sensor reads gravity's reaction: +y (up the screen) held upright, +z (out of the
  // screen) lying flat.
  if (g[1] == 0 && g[2] == 0) return std::nullopt;
  return static_cast<float>(std::atan2(g[2], g[1]) * 180.0 / M_PI);
}

}  // namespace ts
