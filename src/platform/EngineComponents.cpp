#include "platform/EngineComponents.h"

#include "platform/Animation.h"
#include "platform/Animator.h"
#include "platform/AnimatorOffset.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Collider.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
#include "platform/Light.h"
#include "platform/NavWaypointMover.h"
#include "platform/NavigationAgent.h"
#include "platform/PointerEvents.h"
#include "platform/Precipitation.h"
#include "platform/RectTransform.h"
#include "platform/RenderSettings.h"
#include "platform/Rigidbody.h"
#include "platform/Shape.h"
#include "platform/Slider.h"
#include "platform/SphereCollider.h"
#include "platform/Spline.h"
#include "platform/SplineControlPoint.h"
#include "platform/SplineController.h"
#include "platform/SplineMetadata.h"
#include "platform/Text.h"
#include "platform/WaypointMover.h"
#include "platform/WaypointPath.h"

namespace ts {

void RegisterEngineComponents() {
  Registry& registry = Registry::Global();
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<Camera>("Camera");
  registry.Register<Light>("Light");
  registry.Register<PointerEvents>("PointerEvents");
  registry.Register<RenderSettings>("RenderSettings");
  registry.Register<WaypointPath>("WaypointPath");
  registry.Register<WaypointMover>("WaypointMover");
  registry.Register<NavigationAgent>("NavigationAgent");
  registry.Register<NavWaypointMover>("NavWaypointMover");
  registry.Register<Spline>("Spline");
  registry.Register<SplineControlPoint>("SplineControlPoint");
  registry.Register<SplineMetadata>("SplineMetadata");
  registry.Register<SplineController>("SplineController");
  // The base first: its subclasses take its fields.
  registry.Register<Collider>("Collider");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<Rigidbody>("Rigidbody");
  registry.Register<Shape>("Shape");
  registry.Register<AnimatorOffset>("AnimatorOffset");
  registry.Register<Precipitation>("Precipitation");
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Image>("Image");
  registry.Register<Slider>("Slider");
  registry.Register<Animator>("Animator");
  registry.Register<Animation>("Animation");
  registry.Register<AudioSource>("AudioSource");
  registry.Register<Joystick>("Joystick");
}

}  // namespace ts
