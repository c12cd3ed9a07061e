#include "device/KeyboardControls.h"

#include <SDL.h>

#include <array>
#include <utility>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/PointerEvents.h"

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
      speedUp_ = true;
      return;
    case GameKey::SpeedDown:
      speedDown_ = true;
      return;
    case GameKey::Brake:
      PointerOn("Brake", true);
      return;
    case GameKey::Junction:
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
      speedUp_ = false;
      return;
    case GameKey::SpeedDown:
      speedDown_ = false;
      return;
    case GameKey::Brake:
      PointerOn("Brake", false);
      return;
    default:
      return;
  }
}

void KeyboardControls::Update(float /*seconds*/) {}

}  // namespace ts
