#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"

namespace ts {

PerEngine<std::vector<Joystick*>> Joystick::shown_;

void Joystick::SetAxes(float horizontal, float vertical) {
  axes_ = {std::clamp(horizontal, -1.0f, 1.0f), std::clamp(vertical, -1.0f, 1.0f)};
  MoveHandle();
}

// The knob's centre sits as far from the pad's centre as the stick is pushed, in canvas units.
void Joystick::MoveHandle() {
  const RectTransform* pad = GetComponent<RectTransform>();
  if (handle == nullptr || pad == nullptr) return;
  handle->anchoredPosition = axes_ * (pad->CanvasRect().size() * 0.5f);
}

Joystick* Joystick::First() {
  const auto& shown = shown_.Get();
  return shown.empty() ? nullptr : shown.front();
}

float Joystick::GetAxis(std::string_view name) {
  for (const Joystick* stick : shown_.Get()) {
    if (stick->horizontalAxis == name) return stick->horizontal();
    if (stick->verticalAxis == name) return stick->vertical();
  }
  return 0.0f;
}

void Joystick::PointerDown(glm::vec2 screenPoint) {
  if (!isActiveAndEnabled()) return;
  held_ = true;
  PointerDrag(screenPoint);
}

void Joystick::PointerDrag(glm::vec2 screenPoint) {
  const RectTransform* rect = GetComponent<RectTransform>();
  if (!held_ || rect == nullptr) return;
  const RectTransform::Rect r = rect->ScreenRect();
  const glm::vec2 half = r.size() * 0.5f;
  if (half.x <= 0 || half.y <= 0) return;
  // Screen y runs down, the stick's vertical axis up.
  glm::vec2 offset = (screenPoint - r.center()) / half;
  offset.y = -offset.y;
  // A round pad: pushing past the rim keeps the direction at full deflection.
  const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  if (length > 1) offset /= length;
  SetAxes(offset.x, offset.y);
}

void Joystick::PointerUp() {
  held_ = false;
  SetAxes(0, 0);
}

void Joystick::OnEnable() {
  shown_.Get().push_back(this);
}

void Joystick::OnDisable() {
  auto& shown = shown_.Get();
  shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
  // A hidden stick must not keep the camera turning.
  PointerUp();
}

void Joystick::OnDestroy() {
  PointerInput::Forget(this);
}

void Joystick::Describe(ClassBuilder<Joystick>& c) {
  c.TS_FIELDS(Joystick, horizontalAxis, verticalAxis, handle).resetStatic(&shown_);
  Input::ResetWithEngine(c);
}

}  // namespace ts
