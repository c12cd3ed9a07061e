/*
 * Fills the global registry with the engine's component classes, in two batches. The includes and
 * the lists go together: the lists name the classes themselves, so a class can only be listed
 * while its header is included above. No state is kept here; one call does all the work and the
 * registry holds the result.
 */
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

// A new component class joins by adding its header above and its name to one of the lists; a class
// missing from both is not registered here. Position matters in the second list: a new kind of
// collider has to stand after Collider.
void RegisterEngineComponents() {
  Registry& registry = Registry::Global();
  TS_REGISTER(registry, Text, Button, Camera, Light, PointerEvents, RenderSettings, ColorGrade,
              WaypointPath, WaypointMover, NavigationAgent, NavWaypointMover, Spline,
              SplineControlPoint, SplineMetadata, SplineController);
  // The base first: its subclasses take its fields.
  TS_REGISTER(registry, Collider, BoxCollider, SphereCollider, Rigidbody, Shape, AnimatorOffset,
              Precipitation, Canvas, RectTransform, Image, Slider, Animator, Animation, AudioSource,
              Joystick);
}

}  // namespace ts
