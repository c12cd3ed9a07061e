#include "app/GameKeys.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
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
// start buttons; Esc closes or leaves what is on top before it pauses. The map's close button
// answers M as well, so the key that opened the map closes it.
const Names& ButtonsOf(GameKey key) {
  static const std::map<GameKey, Names> kButtons = {
      {GameKey::Camera, {"CameraButton", "Camera"}},
      {GameKey::Horn, {"HornButton", "Horn"}},
      {GameKey::Radio, {"RadioButton", "Radio"}},
      {GameKey::Map, {"MapButton", "Map", "MapCancel"}},
      {GameKey::Pause, {"PauseButton", "Pause"}},
      {GameKey::Confirm,
       {"NextButton", "Next", "ResumeButton", "Resume", "OkButton", "Ok", "PlayButton",
        "TapToContinueButton", "MapCancel"}},
      {GameKey::Back, {"CloseButton", "BackButton", "ExitButton", "MapCancel"}},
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

// In the order of the enumeration, so a key's name is found by its number.
constexpr std::array<std::string_view, 15> kKeyNames = {
    "SpeedUp", "SpeedDown", "Brake", "Junction", "Camera", "Horn",      "Radio",         "Map",
    "Pause",   "Confirm",   "Back",  "Left",     "Right",  "FocusNext", "FocusPrevious",
};
static_assert(kKeyNames.size() == static_cast<size_t>(GameKey::FocusPrevious) + 1);

std::string_view GameKeyName(GameKey key) {
  return kKeyNames[static_cast<size_t>(key)];
}

std::optional<GameKey> GameKeyNamed(std::string_view name) {
  for (size_t i = 0; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<GameKey>(i);
  }
  return std::nullopt;
}

std::string_view GameKeyNames() {
  static const std::string list = [] {
    std::string joined;
    for (std::string_view name : kKeyNames)
      joined += (joined.empty() ? "" : "|") + std::string(name);
    return joined;
  }();
  return list;
}

void GameKeys::Press(GameKey key) {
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

void GameKeys::Release(GameKey key) {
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

void GameKeys::PressBrake() {
  if (PointerEvents* brake = ReachableWidget<PointerEvents>({"Brake"})) {
    brake->PointerDown();
    brakeHeld_ = true;
    return;
  }
  focus_.Activate();
}

void GameKeys::GrabSpeedLever(int direction) {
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

void GameKeys::ReleaseSpeedLever(int direction) {
  if (speedDirection_ != direction) return;  // the other key took over meanwhile
  speedDirection_ = 0;
  if (Slider* lever = HeldWidget<Slider>("SpeedLever"); lever && lever->held()) lever->PointerUp();
}

void GameKeys::Update(float seconds) {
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
