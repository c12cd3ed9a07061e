// Rain or snow around the camera: a field of falling streaks or flakes (its own child shapes)
// that keeps centred on the camera the game is seen through, wrapping as they fall or fall behind.
// Active only while its object is: the weather switches by activating it. Under a roof (a tunnel,
// a bridge) the drops are not drawn, and show again once the camera is out; the weather itself
// goes on.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Precipitation : public Component {
 public:
  int count = 300;
  glm::vec3 area{40, 20, 40};  // the box around the camera that the drops fill
  float fallSpeed = 14;        // world units per second; snow falls slowly
  float drift = 0;             // sideways sway of snow, world units per second
  glm::vec4 color{0.7f, 0.75f, 0.85f, 0.6f};
  glm::vec3 dropSize{0.03f, 0.7f, 0.03f};
  float shelterHeight = 30;  // how far above the camera a roof still keeps the drops off
  bool sheltered = false;    // the camera is under a roof: the drops are hidden

  void Update() override;

  static void Describe(ClassBuilder<Precipitation>& c);

 private:
  void MakeDrops();
  void ShowDrops(bool shown);
};

}  // namespace ts
