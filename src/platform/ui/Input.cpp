/*
 * Keeps the touches, wheel, secondary button and tilt in one per-engine state, which the device
 * calls write and the getters read. Moves and wheel turns are stamped with the coming frame's
 * number, and readers compare that stamp with the current frame, so old motion expires without a
 * clearing step. Held touches, the button and tilt carry over until changed.
 */
#include "platform/ui/Input.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace ts {

PerEngine<Input::State> Input::state_;

// Input arrives between frames, so it belongs to the frame that runs next.
int Input::NextFrame() {
  return Time::frameCount() + 1;
}

int Input::touchCount() {
  return static_cast<int>(state_.Get().touches.size());
}

Touch Input::GetTouch(int index) {
  const auto& touches = state_.Get().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  const TouchState& t = touches[index];
  const bool moved = t.frame == Time::frameCount();
  return {t.id, t.position, moved ? t.delta : glm::vec2(0.0f), moved};
}

float Input::GetAxis(std::string_view name) {
  if (name == "Mouse ScrollWheel") {
    const State& s = state_.Get();
    return s.scrollFrame == Time::frameCount() ? s.scroll : 0.0f;
  }
  const Touch first = GetTouch(0);
  if (name == "Mouse X") return first.deltaPosition.x * kPointerAxisPerPixel;
  // Screen y runs down, hence the sign: 20 pixels upward is a delta of -20 and reads as 2.0.
  if (name == "Mouse Y") return -first.deltaPosition.y * kPointerAxisPerPixel;
  return 0.0f;
}

bool Input::GetMouseButton(int button) {
  if (button == 0) return touchCount() > 0;
  return button == 1 && state_.Get().secondary;
}

void Input::TouchDown(int id, glm::vec2 screenPoint) {
  // Dropping an earlier touch with this id keeps ids unique, which TouchMove relies on when it
  // stops at the first match.
  TouchUp(id);
  state_.Get().touches.push_back({id, screenPoint, glm::vec2(0.0f), -1});
}

void Input::TouchMove(int id, glm::vec2 screenPoint) {
  for (TouchState& t : state_.Get().touches) {
    if (t.id != id) continue;
    // Several moves before one frame add up.
    if (t.frame != NextFrame()) t.delta = glm::vec2(0.0f);
    // Must precede the position update, or the step would be zero.
    t.delta += screenPoint - t.position;
    t.position = screenPoint;
    t.frame = NextFrame();
    return;
  }
}

void Input::TouchUp(int id) {
  auto& touches = state_.Get().touches;
  // Erasing keeps the order, so when the first touch lifts, the next one drives the mouse axes.
  touches.erase(std::remove_if(touches.begin(), touches.end(),
                               [id](const TouchState& t) { return t.id == id; }),
                touches.end());
}

void Input::SetTilt(float forwardDegrees) {
  state_.Get().tilt = forwardDegrees;
}

std::optional<float> Input::tilt() {
  return state_.Get().tilt;
}

void Input::Scroll(float amount) {
  State& s = state_.Get();
  if (s.scrollFrame != NextFrame()) s.scroll = 0;
  s.scroll += amount;
  s.scrollFrame = NextFrame();
}

void Input::SetSecondaryButton(bool held) {
  state_.Get().secondary = held;
}

}  // namespace ts
