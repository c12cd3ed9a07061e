// Turning tyres of a parked or waiting vehicle: a fixed number of degrees about the own x axis
// for every frame at 60 fps (as many a second at any rate), paused game or not.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class rotateTyres : public Component {
 public:
  float speed = 50;  // degrees per frame at 60 fps

  void Update() override;

  static void Describe(ClassBuilder<rotateTyres>& c);

 private:
  // The frame's turn, worked out again only when the speed or the frame time changes: at a
  // steady rate, never.
  glm::quat turn_{1, 0, 0, 0};
  float turnDegrees_ = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace ts
