#include "platform/EngineComponents.h"

#include "platform/Animation.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Camera.h"
#include "platform/Light.h"
#include "platform/PointerEvents.h"
#include "platform/RectTransform.h"
#include "platform/RenderSettings.h"
#include "platform/Shape.h"
#include "platform/Spline.h"
#include "platform/SplineControlPoint.h"
#include "platform/SplineController.h"
#include "platform/SplineMetadata.h"
#include "platform/Slider.h"
#include "platform/Text.h"

namespace ts {

void RegisterEngineComponents() {
  Registry& registry = Registry::Global();
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<Camera>("Camera");
  registry.Register<Light>("Light");
  registry.Register<PointerEvents>("PointerEvents");
  registry.Register<RenderSettings>("RenderSettings");
  registry.Register<Spline>("Spline");
  registry.Register<SplineControlPoint>("SplineControlPoint");
  registry.Register<SplineMetadata>("SplineMetadata");
  registry.Register<SplineController>("SplineController");
  registry.Register<Shape>("Shape");
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Image>("Image");
  registry.Register<Slider>("Slider");
  registry.Register<Animator>("Animator");
  registry.Register<Animation>("Animation");
  registry.Register<AudioSource>("AudioSource");
}

}  // namespace ts
