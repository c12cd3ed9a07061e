#include "platform/ui/Button.h"

#include "platform/core/Registry.h"
#include "platform/ui/PointerInput.h"

namespace ts {

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  // Copied: a handler may load a scene or rewire the button while the bindings run.
  const std::vector<OpBinding> bindings = onClick;
  for (const OpBinding& binding : bindings) binding.Call();
}

void Button::Press() {
  if (interactable && isActiveAndEnabled()) pressed_ = true;
}

void Button::Release(bool click) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  if (wasPressed && click) Click();
}

void Button::OnDestroy() {
  PointerInput::Forget(this);
}

void Button::Describe(ClassBuilder<Button>& c) {
  c.TS_FIELDS(Button, onClick, interactable);
  c.TS_OPS(Button, Click);
}

}  // namespace ts
