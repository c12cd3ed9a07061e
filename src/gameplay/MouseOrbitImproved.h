// The orbit view around the train, steered by the on-screen joystick: the stick turns it, the
// radius stays put, except where scenery (a tunnel's walls and rock) stands between the train and
// the camera: it then comes in along its line of sight to stay in front of it.
#pragma once

#include "gameplay/SightLine.h"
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
  // How far from the target the camera may stand while scenery pulls it in; unlimited while the
  // view is clear.
  float mReach = SightLine::kClearReach;

  // Seconds over which the camera eases in and out as scenery comes and goes.
  static constexpr float kEaseTime = 0.5f;

  void Start() override;
  void LateUpdate() override;

  // Centres the orbit on the object tagged "tag" (the train in use).
  void RotationTarget();

  static void Describe(ClassBuilder<MouseOrbitImproved>& c);
};

}  // namespace ts
