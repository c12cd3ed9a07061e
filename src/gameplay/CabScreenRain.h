// The drops on the cab's screen, on the picture that shows them: under a roof (a tunnel, a
// bridge) no rain reaches the glass, so they are not drawn there, and show again out in the open.
// Whether they show at all is the camera button's and the rain's business.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class CabScreenRain : public Component {
 public:
  float shelterHeight = 30;  // how far above the camera a roof still keeps the rain off
  bool sheltered = false;    // the camera is under a roof: the drops are hidden

  void OnEnable() override;
  void Update() override;

  static void Describe(ClassBuilder<CabScreenRain>& c);

 private:
  void Shelter(bool covered);
};

}  // namespace ts
