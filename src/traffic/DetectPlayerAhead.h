// Stops a road vehicle for the train: three probes look 10 units ahead; when the first ray that
// hits anything hits the train, the vehicle's travel speed drops to 0 for one frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/physics/Physics.h"

namespace ts {

class NavWaypointMover;

class DetectPlayerAhead : public Component {
 public:
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  GameObject* center = nullptr;

  void Awake() override;
  void Update() override;

  static void Describe(ClassBuilder<DetectPlayerAhead>& c);

 private:
  void SetTravelSpeed(float speed);
  static bool FacesAlike(const Transform* a, const Transform* b);

  NavWaypointMover* mover_ = nullptr;
  RaycastHit hit{};
  float prevspeed = 0;
  bool playerdetected = false;
};

}  // namespace ts
