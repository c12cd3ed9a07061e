/*
 * Turns presses, drags and script calls into one stored number and tells listeners when it
 * changes. A drag becomes a fraction of the screen rect, then goes through SetValue, which fits it
 * to the range and notifies. The stored number may lie outside the range, since value() fits it at
 * each reading. PointerDown must take the press before PointerDrag or PointerUp does anything.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"

namespace ts {

namespace {

// `value` is the new value for value-changed bindings, null for pointer bindings.
void CallBinding(const OpBinding& binding, const float* value, GameObject* self) {
  // Checked just before each call, because an earlier handler in the same run may have destroyed
  // this receiver.
  if (binding.receiver == nullptr || binding.opInfo == nullptr || binding.receiver->destroyed()) {
    return;
  }
  if (value != nullptr && binding.opInfo->arg == ArgKind::Float) {
    binding.opInfo->call(*binding.receiver, OpArg{*value});
  } else if (binding.opInfo->arg == ArgKind::Object && !binding.hasArg()) {
    binding.opInfo->call(*binding.receiver, OpArg{self});
  } else {
    binding.Call();
  }
}

void CallAll(const std::vector<OpBinding>& bindings, const float* value, GameObject* self) {
  // Copied: a handler may load a scene or rewire the slider while the bindings run.
  const std::vector<OpBinding> copy = bindings;
  for (const OpBinding& binding : copy) CallBinding(binding, value, self);
}

}  // namespace

float Slider::Fit(float value) const {
  // The ends are sorted because minValue may be the larger one, and std::clamp needs low <= high.
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  // std::clamp would let NaN through, as every comparison with it is false.
  if (std::isnan(value)) value = low;
  value = std::clamp(value, low, high);
  if (notches >= 2 && high > low) {
    // With a range of 0 to 10 and 5 notches the step is 2.5, so 6 gives round(2.4) = 2 and rests
    // at 5. The min stops float rounding from passing the high end.
    const float step = (high - low) / static_cast<float>(notches - 1);
    value = std::min(high, low + std::round((value - low) / step) * step);
  }
  // A range with no whole number inside keeps the rounded value at its nearest end.
  return wholeNumbers ? std::clamp(std::round(value), low, high) : value;
}

void Slider::SetValue(float value) {
  const float fitted = Fit(value);
  // Compares with the fitted value, not value_, so a request that lands on the same notch stays
  // silent.
  if (fitted == this->value()) return;
  // Stored before anyone is told, so a listener that reads value() gets the new one.
  value_ = fitted;
  onValueChanged.Invoke(fitted);
  CallAll(onValueChangedBindings, &fitted, gameObject());
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Fit(value);
}

void Slider::PointerDown() {
  if (!interactable || !isActiveAndEnabled()) return;
  held_ = true;
  CallAll(onPointerDown, nullptr, gameObject());
}

void Slider::PointerDrag(glm::vec2 screenPoint) {
  const RectTransform* rect = GetComponent<RectTransform>();
  // interactable is tested again because it may be switched off while the slider is held.
  if (!held_ || rect == nullptr || !interactable) return;
  const RectTransform::Rect r = rect->ScreenRect();
  const glm::vec2 size = r.size();
  // Screen y runs down, the value up.
  const float along = direction == "vertical"
                          ? (size.y > 0 ? (r.max.y - screenPoint.y) / size.y : 0.0f)
                          : (size.x > 0 ? (screenPoint.x - r.min.x) / size.x : 0.0f);
  // Measured from minValue, not the lower end, so a reversed range of 10 to 0 gives 7.5 at a
  // quarter of the way.
  SetValue(minValue + (maxValue - minValue) * std::clamp(along, 0.0f, 1.0f));
}

void Slider::PointerUp() {
  if (!held_) return;
  // Cleared first, so a handler sees the slider released and a nested PointerUp does nothing.
  held_ = false;
  CallAll(onPointerUp, nullptr, gameObject());
}

bool Slider::Drag(float value) {
  PointerDown();
  if (!held_) return false;
  // Sets the value directly, so unlike PointerDrag this needs no RectTransform.
  SetValue(value);
  PointerUp();
  return true;
}

void Slider::OnDestroy() {
  PointerInput::Forget(this);
}

void Slider::Describe(ClassBuilder<Slider>& c) {
  c.TS_FIELDS(Slider, minValue, maxValue, wholeNumbers, notches, interactable)
      .field(TS_NAMED(Slider, direction), {"horizontal", "vertical"})
      .field(TS_NAMED(Slider, value), &Slider::SetStored)
      .valueBindings("onValueChanged", &Slider::onValueChangedBindings)
      .TS_FIELDS(Slider, onPointerDown, onPointerUp)
      .TS_OPS(Slider, SetValue);
}

}  // namespace ts
