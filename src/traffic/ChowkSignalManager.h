// The traffic lights of one road crossroads: passes the right of way from head to head in child
// order, with a change-over step between, for ever. Three heads or four; lamps by child position
// (0 stop, 1 ready, 2 go), lit while active. Road vehicles read the lamps themselves.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class ChowkSignalManager : public Component {
 public:
  int signalChowkType = 3;  // 3: three-way cycle; anything else: four-way
  float greenLightDelay = 0;
  float YellowLightDelay = 0;
  float RedLightDelay = 0;

  void Awake() override;

  static void Describe(ClassBuilder<ChowkSignalManager>& c);

 private:
  Sequence LightCycle();
  // Lights each head's lamp as `lamps` says ('r', 'y' or 'g' per head, in head order). False when
  // the scene lacks a head or lamp.
  bool ShowStep(const char* lamps);
};

}  // namespace ts
