#include "platform/ui/PointerEvents.h"

#include "platform/core/Registry.h"
#include "platform/ui/PointerInput.h"

namespace ts {

namespace {
void CallAll(const std::vector<OpBinding>& bindings) {
  // Copied: a handler may load a scene while the bindings run.
  const std::vector<OpBinding> copy = bindings;
  for (const OpBinding& binding : copy) binding.Call();
}
}  // namespace

void PointerEvents::PointerDown() {
  if (isActiveAndEnabled()) CallAll(onPointerDown);
}

// A pointer that went down is always let up, even if the widget was hidden meanwhile: a held
// brake must not stay held.
void PointerEvents::PointerUp() {
  CallAll(onPointerUp);
}

void PointerEvents::OnDestroy() {
  PointerInput::Forget(this);
}

void PointerEvents::Describe(ClassBuilder<PointerEvents>& c) {
  c.TS_FIELDS(PointerEvents, onPointerDown, onPointerUp)
      .TS_OPS(PointerEvents, PointerDown, PointerUp);
}

}  // namespace ts
