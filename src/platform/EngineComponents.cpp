#include "platform/EngineComponents.h"

#include "platform/Button.h"
#include "platform/Text.h"

namespace ts {

void RegisterEngineComponents() {
  Registry& registry = Registry::Global();
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
}

}  // namespace ts
