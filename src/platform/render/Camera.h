// A camera. The window renders from the enabled camera on an active object with the highest
// depth; fog ends at its far clipping distance.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Camera : public Component {
 public:
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;

  // The camera the game is seen through now, or null: of the enabled cameras on active objects,
  // the one with the highest depth, the first in scene order among equals.
  static Camera* main();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(ClassBuilder<Camera>& c);
};

}  // namespace ts
