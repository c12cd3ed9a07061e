#include "device/KeyboardControls.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace ts {

namespace {

using Names = std::vector<std::string_view>;

// The buttons a key clicks, by the names scenes give them: ours first, then the plain names the
// driving scene uses. Enter has one for each panel; one panel shows at a time.
const Names& ButtonsOf(GameKey key) {
  static const std::map<GameKey, Names> kButtons = {
      {GameKey::Camera, {"CameraButton", "Camera"}},
      {GameKey::Horn, {"HornButton", "Horn"}},
      {GameKey::Radio, {"RadioButton", "Radio"}},
      {GameKey::Map, {"MapButton", "Map"}},
      {GameKey::Pause, {"PauseButton", "Pause"}},
      {GameKey::Confirm, {"NextButton", "Next", "ResumeButton", "Resume", "OkButton", "Ok"}},
  };
  static const Names kNone;
  auto it = kButtons.find(key);
  return it != kButtons.end() ? it->second : kNone;
}

// The first of `names` that a finger could work now: active, and not covered where it is drawn
// (a panel over the HUD takes the tap, so it takes the key too).
GameObject* Reachable(const Names& names) {
  for (std::string_view name : names) {
    GameObject* object = GameObject::Find(name);
    if (object == nullptr) continue;
    const RectTransform* rect = object->GetComponent<RectTransform>();
    if (rect != nullptr && PointerInput::ReceiverAt(rect->ScreenRect().center()) != object)
      continue;
    return object;
  }
  return nullptr;
}

template <class Widget>
Widget* ReachableWidget(const Names& names) {
  GameObject* object = Reachable(names);
  Widget* widget = object != nullptr ? object->GetComponent<Widget>() : nullptr;
  return widget != nullptr && widget->isActiveAndEnabled() ? widget : nullptr;
}

// Letting go always reaches the widget, covered or not, as a lifted finger does.
template <class Widget>
Widget* HeldWidget(std::string_view name) {
  GameObject* object = GameObject::Find(name);
  return object != nullptr ? object->GetComponent<Widget>() : nullptr;
}

void ClickButton(const Names& names) {
  if (Button* button = ReachableWidget<Button>(names)) button->Click();
}

Slider* UsableSlider(std::string_view name) {
  Slider* slider = ReachableWidget<Slider>({name});
  return slider != nullptr && slider->interactable ? slider : nullptr;
}

}  // namespace

bool KeyboardControls::KeyOf(int sdlKeycode, GameKey& key) {
  static constexpr std::array<std::pair<SDL_Keycode, GameKey>, 14> kKeys = {{
      {SDLK_UP, GameKey::SpeedUp},
      {SDLK_w, GameKey::SpeedUp},
      {SDLK_DOWN, GameKey::SpeedDown},
      {SDLK_s, GameKey::SpeedDown},
      {SDLK_SPACE, GameKey::Brake},
      {SDLK_j, GameKey::Junction},
      {SDLK_c, GameKey::Camera},
      {SDLK_h, GameKey::Horn},
      {SDLK_r, GameKey::Radio},
      {SDLK_m, GameKey::Map},
      {SDLK_ESCAPE, GameKey::Pause},
      {SDLK_p, GameKey::Pause},
      {SDLK_RETURN, GameKey::Confirm},
      {SDLK_KP_ENTER, GameKey::Confirm},
  }};
  for (const auto& [code, k] : kKeys) {
    if (code == sdlKeycode) {
      key = k;
      return true;
    }
  }
  return false;
}

const std::vector<KeyboardControls::HelpLine>& KeyboardControls::Help() {
  static const std::vector<HelpLine> lines = {
      {"Up / W, Down / S", "speed lever forward / back"},
      {"Space (hold)", "brake"},
      {"J (hold)", "junction lever"},
      {"C", "camera"},
      {"H", "horn"},
      {"R", "radio"},
      {"M", "map"},
      {"Esc / P", "pause"},
      {"Enter", "the panel's main button (next, resume, ok)"},
      {"Alt+Enter / F11", "fullscreen"},
      {"F1", "this help"},
  };
  return lines;
}

void KeyboardControls::Press(GameKey key) {
  switch (key) {
    case GameKey::SpeedUp:
      GrabSpeedLever(1);
      return;
    case GameKey::SpeedDown:
      GrabSpeedLever(-1);
      return;
    case GameKey::Brake:
      if (PointerEvents* brake = ReachableWidget<PointerEvents>({"Brake"})) {
        brake->PointerDown();
        brakeHeld_ = true;
      }
      return;
    case GameKey::Junction:
      if (Slider* lever = UsableSlider("JunctionLever"); lever && !junctionHeld_) {
        junctionBefore_ = lever->value();
        lever->PointerDown();
        junctionHeld_ = lever->held();
        if (junctionHeld_) lever->SetValue(lever->minValue);
      }
      return;
    default:
      ClickButton(ButtonsOf(key));
      return;
  }
}

void KeyboardControls::Release(GameKey key) {
  switch (key) {
    case GameKey::SpeedUp:
      ReleaseSpeedLever(1);
      return;
    case GameKey::SpeedDown:
      ReleaseSpeedLever(-1);
      return;
    case GameKey::Brake:
      if (!brakeHeld_) return;
      brakeHeld_ = false;
      if (PointerEvents* brake = HeldWidget<PointerEvents>("Brake")) brake->PointerUp();
      return;
    case GameKey::Junction:
      if (!junctionHeld_) return;
      junctionHeld_ = false;
      // The lever may have gone with its scene while J was down; then there is nothing to let go.
      if (Slider* lever = HeldWidget<Slider>("JunctionLever"); lever && lever->held()) {
        lever->SetValue(junctionBefore_);
        lever->PointerUp();
      }
      return;
    default:
      return;
  }
}

void KeyboardControls::GrabSpeedLever(int direction) {
  Slider* lever = UsableSlider("SpeedLever");
  if (lever == nullptr) return;
  if (speedDirection_ == 0) {
    lever->PointerDown();
    if (!lever->held()) return;
    leverPosition_ = lever->value();
  }
  speedDirection_ = direction;
}

void KeyboardControls::ReleaseSpeedLever(int direction) {
  if (speedDirection_ != direction) return;  // the other key took over meanwhile
  speedDirection_ = 0;
  if (Slider* lever = HeldWidget<Slider>("SpeedLever"); lever && lever->held()) lever->PointerUp();
}

void KeyboardControls::Update(float seconds) {
  if (speedDirection_ == 0) return;
  Slider* lever = HeldWidget<Slider>("SpeedLever");
  if (lever == nullptr || !lever->held()) {
    speedDirection_ = 0;  // the lever went away under the key
    return;
  }
  const float range = lever->maxValue - lever->minValue;
  leverPosition_ = std::clamp(
      leverPosition_ + speedDirection_ * range * seconds / kLeverTravelSeconds,
      std::min(lever->minValue, lever->maxValue), std::max(lever->minValue, lever->maxValue));
  lever->SetValue(leverPosition_);
}

}  // namespace ts
