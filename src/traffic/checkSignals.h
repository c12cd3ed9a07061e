// A road vehicle's eye on the signal head of its lane: the scene calls CheckSig as the vehicle
// reaches the stop line. A lit stop lamp raises the shared StopAtSignal flag and a watch that
// looks again every half second. The vehicle waits while its own lamp stays red and drives on at
// its cruising speed when its watch sees the lamp go out.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class checkSignals : public Component {
 public:
  static bool StopAtSignal;

  void Awake() override;
  void LateUpdate() override;

  void CheckSig(GameObject* obj);

  static void Describe(ClassBuilder<checkSignals>& c);

 private:
  Sequence Watch(GameObject* head);
  void SetTravelSpeed(float travelSpeed);

  float speed = 0;
  bool waiting_ = false;  // held at a red light until its watch sees the lamp go out
};

}  // namespace ts
