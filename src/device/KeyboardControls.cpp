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
// driving scene uses. Enter has one for each panel (one panel shows at a time) and the menus'
// start buttons; Esc closes or leaves what is on top before it pauses.
const Names& ButtonsOf(GameKey key) {
  static const std::map<GameKey, Names> kButtons = {
      {GameKey::Camera, {"CameraButton", "Camera"}},
      {GameKey::Horn, {"HornButton", "Horn"}},
      {GameKey::Radio, {"RadioButton", "Radio"}},
      {GameKey::Map, {"MapButton", "Map"}},
      {GameKey::Pause, {"PauseButton", "Pause"}},
      {GameKey::Confirm,
       {"NextButton", "Next", "ResumeButton", "Resume", "OkButton", "Ok", "PlayButton",
        "TapToContinueButton"}},
      {GameKey::Back, {"CloseButton", "BackButton", "ExitButton"}},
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

bool ClickButton(const Names& names) {
  Button* button = ReachableWidget<Button>(names);
  if (button != nullptr) button->Click();
  return button != nullptr;
}

Slider* UsableSlider(std::string_view name) {
  Slider* slider = ReachableWidget<Slider>({name});
  return slider != nullptr && slider->interactable ? slider : nullptr;
}

}  // namespace

bool KeyboardControls::KeyOf(int sdlKeycode, GameKey& key, int modifiers) {
  static constexpr std::array<std::pair<SDL_Keycode, GameKey>, 17> kKeys = {{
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
      {SDLK_ESCAPE, GameKey::Back},
      {SDLK_p, GameKey::Pause},
      {SDLK_RETURN, GameKey::Confirm},
      {SDLK_KP_ENTER, GameKey::Confirm},
      {SDLK_LEFT, GameKey::Left},
      {SDLK_RIGHT, GameKey::Right},
      {SDLK_TAB, GameKey::FocusNext},
  }};
  for (const auto& [code, k] : kKeys) {
    if (code == sdlKeycode) {
      const bool shift = (modifiers & KMOD_SHIFT) != 0;
      key = k == GameKey::FocusNext && shift ? GameKey::FocusPrevious : k;
      return true;
    }
  }
  return false;
}

const std::vector<KeyboardControls::HelpLine>& KeyboardControls::Help() {
  static const std::vector<HelpLine> lines = {
      {"Up / W, Down / S", "speed lever forward / back; on menus, focus up / down"},
      {"Left, Right", "on menus, focus left / right"},
      {"Tab, Shift+Tab", "focus the next / previous button"},
      {"Space (hold)", "brake; on menus, the focused button"},
      {"J (hold)", "junction lever"},
      {"C", "camera"},
      {"H", "horn"},
      {"R", "radio"},
      {"M", "map"},
      {"Esc", "close, back or exit; else pause"},
      {"P", "pause"},
      {"Enter", "the focused button, else next, resume, ok or play"},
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
      PressBrake();
      return;
    case GameKey::Left:
    case GameKey::Right:
      // Sideways arrows stay still while driving, so they never take the focus off the lever.
      if (UsableSlider("SpeedLever") == nullptr)
        focus_.Move(key == GameKey::Left ? MenuFocus::kLeft : MenuFocus::kRight);
      return;
    case GameKey::FocusNext:
    case GameKey::FocusPrevious:
      focus_.Step(key == GameKey::FocusNext ? 1 : -1);
      return;
    case GameKey::Confirm:
      if (!focus_.Activate()) ClickButton(ButtonsOf(key));
      return;
    case GameKey::Back:
      if (!ClickButton(ButtonsOf(key))) ClickButton(ButtonsOf(GameKey::Pause));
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

void KeyboardControls::PressBrake() {
  if (PointerEvents* brake = ReachableWidget<PointerEvents>({"Brake"})) {
    brake->PointerDown();
    brakeHeld_ = true;
    return;
  }
  focus_.Activate();
}

void KeyboardControls::GrabSpeedLever(int direction) {
  Slider* lever = UsableSlider("SpeedLever");
  if (lever == nullptr) {
    if (speedDirection_ == 0) focus_.Move(direction > 0 ? MenuFocus::kUp : MenuFocus::kDown);
    return;
  }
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
