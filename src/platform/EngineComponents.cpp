#include "platform/EngineComponents.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorOffset.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/motion/NavWaypointMover.h"
#include "platform/motion/NavigationAgent.h"
#include "platform/motion/WaypointMover.h"
#include "platform/motion/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrade.h"
#include "platform/render/Light.h"
#include "platform/render/Precipitation.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shape.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineControlPoint.h"
#include "platform/spline/SplineController.h"
#include "platform/spline/SplineMetadata.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ts {

void RegisterEngineComponents() {
  Registry& registry = Registry::Global();
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<Camera>("Camera");
  registry.Register<Light>("Light");
  registry.Register<PointerEvents>("PointerEvents");
  registry.Register<RenderSettings>("RenderSettings");
  registry.Register<ColorGrade>("ColorGrade");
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
