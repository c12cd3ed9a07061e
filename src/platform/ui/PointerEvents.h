// Pointer down and up on a widget that is not a button or slider (a brake pedal held with one
// finger): calls the operations wired to each in the scene.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/core/OpBinding.h"

namespace ts {

class PointerEvents : public Component {
 public:
  std::vector<OpBinding> onPointerDown;
  std::vector<OpBinding> onPointerUp;

  void PointerDown();
  void PointerUp();

  void OnDestroy() override;

  static void Describe(ClassBuilder<PointerEvents>& c);
};

}  // namespace ts
