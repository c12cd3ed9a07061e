// A button of the user interface: a click calls the operations wired to it in the scene, each with
// its configured argument.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace ts {

class Button : public Component {
 public:
  std::vector<OpBinding> onClick;
  bool interactable = true;

  // What a tap on the button does. A button that is hidden, disabled or not interactable ignores
  // the tap, as it would for a player.
  void Click();

  static void Describe(ClassBuilder<Button>& c);
};

}  // namespace ts
