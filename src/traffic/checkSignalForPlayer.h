// The train's look-ahead at railway signals: a far and a near ray along the direction of travel
// report the next signal's aspect to the engine log. Diagnostics only; it changes nothing in play.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/physics/Physics.h"

namespace ts {

class checkSignalForPlayer : public Component {
 public:
  float distance = 60;   // the far ray
  float distance1 = 10;  // the near ray

  void Update() override;

  static void Describe(ClassBuilder<checkSignalForPlayer>& c);

 private:
  // What each ray saw is in `hit`; `seen` says whether it met anything.
  void LookFar(bool seen);
  void LookNear(bool seen, bool farLatched);
  // The near ray, cast after the far one, which saw something or not.
  bool CastNear(glm::vec3 from, glm::vec3 ahead, bool farSeen);

  RaycastHit hit{};
  bool detctSignal = false;
  bool detctSignal1 = false;
};

}  // namespace ts
