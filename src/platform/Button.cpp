#include "platform/Button.h"

namespace ts {

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  // Copied: a handler may load a scene or rewire the button while the bindings run.
  const std::vector<OpBinding> bindings = onClick;
  for (const OpBinding& binding : bindings) binding.Call();
}

void Button::Describe(ClassBuilder<Button>& c) {
  c.field("onClick", &Button::onClick).field("interactable", &Button::interactable);
  c.op("Click", &Button::Click);
}

}  // namespace ts
