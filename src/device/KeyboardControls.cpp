#include "device/KeyboardControls.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/PointerEvents.h"
#include "platform/Slider.h"

namespace ts {

namespace {

// The active button of that name, if the scene shows one now.
Button* ActiveButton(std::string_view name) {
  GameObject* object = GameObject::Find(name);
  return object != nullptr ? object->GetComponent<Button>() : nullptr;
}

void ClickButton(std::string_view name) {
  if (Button* button = ActiveButton(name)) button->Click();
}

void PointerOn(std::string_view name, bool down) {
  GameObject* object = GameObject::Find(name);
  PointerEvents* events = object != nullptr ? object->GetComponent<PointerEvents>() : nullptr;
  if (events == nullptr || !events->isActiveAndEnabled()) return;
  if (down) {
    events->PointerDown();
  } else {
    events->PointerUp();
  }
}

// The slider on that object, when it shows and takes a hand now.
Slider* UsableSlider(std::string_view name) {
  GameObject* object = GameObject::Find(name);
  Slider* slider = object != nullptr ? object->GetComponent<Slider>() : nullptr;
  if (slider == nullptr || !slider->isActiveAndEnabled() || !slider->interactable) return nullptr;
  return slider;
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
      {"Enter", "the panel's main button (next, resume)"},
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
      PointerOn("Brake", true);
      return;
    case GameKey::Junction:
      if (Slider* lever = UsableSlider("JunctionLever"); lever && !junctionHeld_) {
        junctionBefore_ = lever->value();
        lever->PointerDown();
        junctionHeld_ = lever->held();
        if (junctionHeld_) lever->SetValue(lever->minValue);
      }
      return;
    case GameKey::Camera:
      ClickButton("CameraButton");
      return;
    case GameKey::Horn:
      ClickButton("HornButton");
      return;
    case GameKey::Radio:
      ClickButton("RadioButton");
      return;
    case GameKey::Map:
      ClickButton("MapButton");
      return;
    case GameKey::Pause:
      ClickButton("PauseButton");
      return;
    case GameKey::Confirm:
      // Only one of them shows at a time: the level-complete panel or the pause panel.
      if (Button* next = ActiveButton("NextButton")) {
        next->Click();
      } else {
        ClickButton("ResumeButton");
      }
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
      PointerOn("Brake", false);
      return;
    case GameKey::Junction:
      if (!junctionHeld_) return;
      junctionHeld_ = false;
      // The lever may have gone with its scene while J was down; then there is nothing to let go.
      if (GameObject* object = GameObject::Find("JunctionLever")) {
        if (Slider* lever = object->GetComponent<Slider>(); lever && lever->held()) {
          lever->SetValue(junctionBefore_);
          lever->PointerUp();
        }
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
  GameObject* object = GameObject::Find("SpeedLever");
  if (Slider* lever = object ? object->GetComponent<Slider>() : nullptr; lever && lever->held()) {
    lever->PointerUp();
  }
}

void KeyboardControls::Update(float seconds) {
  if (speedDirection_ == 0) return;
  GameObject* object = GameObject::Find("SpeedLever");
  Slider* lever = object != nullptr ? object->GetComponent<Slider>() : nullptr;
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
