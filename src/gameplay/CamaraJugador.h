// The touch-orbit camera: while the touch area is held, a finger turns it around the object
// tagged "default"; the scroll wheel zooms; a line cast from the look-at point keeps a wall from
// coming between camera and train, jumping in front of it at once and easing back out.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class CamaraJugador : public Component {
 public:
  // The last instance that started; the touch area reaches it here.
  static CamaraJugador* instant;

  GameObject* CameraTarget = nullptr;  // looked up again every frame
  float x = 0;                         // yaw, degrees
  float y = 0;                         // pitch, degrees, kept in [-15, 25]
  float mouseXSpeedMod = 0.4f;
  float mouseYSpeedMod = 0.4f;
  float MaxViewDistance = 15;
  float MinViewDistance = 1;
  int ZoomRate = 20;
  float lerpRate = 0.4f;
  float distance = 3;
  float desireDistance = 0;
  float correctedDistance = 0;
  float currentDistance = 0;
  float cameraTargetHeight = 1;
  float yAngle = 0;
  bool Mybool = false;

  static constexpr float kMinPitch = -15;
  static constexpr float kMaxPitch = 25;

  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

  static void Describe(ClassBuilder<CamaraJugador>& c);

 private:
  void Steer();
  void Zoom();
  void AvoidObstacles(const glm::quat& rotation);
};

}  // namespace ts
