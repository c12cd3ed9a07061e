// A button of the user interface: a click calls the operations wired to it in the scene, each with
// its configured argument. Pointer routing (PointerInput) presses and releases it; a release over
// the button that was pressed is a click.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/core/OpBinding.h"

namespace ts {

class Button : public Component {
 public:
  std::vector<OpBinding> onClick;
  bool interactable = true;

  // What a tap on the button does. A button that is hidden, disabled or not interactable ignores
  // the tap, as it would for a player.
  void Click();

  // A pointer is down on the button (and it is still shown and interactable).
  bool pressed() const { return pressed_ && interactable && isActiveAndEnabled(); }
  // The pointer side of a tap: Press on the way down, Release on the way up, clicking when the
  // pointer is still over the button.
  void Press();
  void Release(bool click);

  void OnDestroy() override;

  static void Describe(ClassBuilder<Button>& c);

 private:
  bool pressed_ = false;
};

}  // namespace ts
