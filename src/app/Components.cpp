#include "app/Components.h"

#include "devtools/DemoListener.h"
#include "devtools/EngineDemo.h"
#include "devtools/WidgetDemo.h"
#include "platform/EngineComponents.h"
#include "state/Constants.h"

namespace ts {

void RegisterAllComponents() {
  RegisterEngineComponents();
  Registry& registry = Registry::Global();
  registry.Register<Constants>("Constants");
  registry.Register<EngineDemo>("EngineDemo");
  registry.Register<DemoListener>("DemoListener");
  registry.Register<WidgetDemo>("WidgetDemo");
}

}  // namespace ts
