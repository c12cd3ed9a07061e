#include "app/Components.h"

#include "devtools/DemoListener.h"
#include "devtools/EngineDemo.h"
#include "devtools/FPSDisplay.h"
#include "devtools/GizmosWayPointShower.h"
#include "devtools/WidgetDemo.h"
#include "passengers/ParkingAnimScript.h"
#include "passengers/RotateCoin.h"
#include "passengers/rotateTyres.h"
#include "passengers/rotation.h"
#include "platform/EngineComponents.h"
#include "state/Constants.h"
#include "traffic/ChowkSignalManager.h"
#include "traffic/DetectPlayerAhead.h"
#include "traffic/EnemyCars.h"
#include "traffic/WayPointHandler.h"
#include "traffic/checkSignalForPlayer.h"
#include "traffic/checkSignals.h"
#include "traffic/waypointactive.h"

namespace ts {

void RegisterAllComponents() {
  RegisterEngineComponents();
  Registry& registry = Registry::Global();
  registry.Register<Constants>("Constants");
  registry.Register<EngineDemo>("EngineDemo");
  registry.Register<DemoListener>("DemoListener");
  registry.Register<ChowkSignalManager>("ChowkSignalManager");
  registry.Register<checkSignalForPlayer>("checkSignalForPlayer");
  registry.Register<DetectPlayerAhead>("DetectPlayerAhead");
  registry.Register<checkSignals>("checkSignals");
  registry.Register<EnemyCars>("EnemyCars");
  registry.Register<WayPointHandler>("WayPointHandler");
  registry.Register<waypointactive>("waypointactive");
  registry.Register<FPSDisplay>("FPSDisplay");
  registry.Register<GizmosWayPointShower>("GizmosWayPointShower");
  registry.Register<ParkingAnimScript>("ParkingAnimScript");
  registry.Register<RotateCoin>("RotateCoin");
  registry.Register<rotateTyres>("rotateTyres");
  registry.Register<rotation>("rotation");
  registry.Register<WidgetDemo>("WidgetDemo");
}

}  // namespace ts
