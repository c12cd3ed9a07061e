/*
 * Turns a slider's position into the UseJunction flag of the MDJunctionControl on the parent
 * object. Start caches the slider from the first child; usejunction then reads it, and does
 * nothing when either component is absent.
 */
#include "gameplay/JunctionController.h"

#include "gameplay/MDJunctionControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/Slider.h"

namespace ts {

void JunctionController::Start() {
  Log::Write("JunctionController");
  GameObject* first = gameObject()->child(0);
  slider = first ? first->GetComponent<Slider>() : nullptr;
}

void JunctionController::usejunction() {
  GameObject* parent = gameObject()->parent();
  // Looked up on each call, while the slider is looked up once in Start.
  auto* junction = parent ? parent->GetComponent<MDJunctionControl>() : nullptr;
  if (junction == nullptr || slider == nullptr) return;
  junction->UseJunction = slider->value() <= 0;
}

void JunctionController::sliderReset(float value) {
  if (slider) slider->SetValue(value);
}

void JunctionController::Describe(ClassBuilder<JunctionController>& c) {
  c.TS_FIELDS(JunctionController, slider).TS_OPS(JunctionController, usejunction, sliderReset);
}

}  // namespace ts
