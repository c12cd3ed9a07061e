// The orbit view around the train, steered by the on-screen joystick: the stick turns it, the
// radius stays put.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class MouseOrbitImproved : public Component {
 public:
  GameObject* target = nullptr;  // centre of the orbit
  float distance = 5;
  float xSpeed = 120;
  float ySpeed = 120;
  float yMinLimit = -20;
  float yMaxLimit = 80;
  float x = 0;  // yaw, degrees
  float y = 0;  // pitch, degrees

  void Start() override;
  void LateUpdate() override;

  // Centres the orbit on the object tagged "tag" (the train in use).
  void RotationTarget();

  static void Describe(ClassBuilder<MouseOrbitImproved>& c);
};

}  // namespace ts
