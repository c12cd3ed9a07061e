/*
 * Turns SDL key codes into the game's action names, and holds the help text that tells the player
 * about them. The two tables are independent, so a changed binding has to be edited in both.
 */
#include "device/KeyboardControls.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace ts {

std::string_view KeyboardControls::KeyOf(int sdlKeycode, int modifiers) {
  // Adding an entry without raising the count does not compile. SDL keycodes follow the keyboard
  // layout, so W is wherever the layout puts that letter.
  static constexpr std::array<std::pair<SDL_Keycode, std::string_view>, 17> kKeys = {{
      {SDLK_UP, "SpeedUp"},
      {SDLK_w, "SpeedUp"},
      {SDLK_DOWN, "SpeedDown"},
      {SDLK_s, "SpeedDown"},
      {SDLK_SPACE, "Brake"},
      {SDLK_j, "Junction"},
      {SDLK_c, "Camera"},
      {SDLK_h, "Horn"},
      {SDLK_r, "Radio"},
      {SDLK_m, "Map"},
      {SDLK_ESCAPE, "Back"},
      {SDLK_p, "Pause"},
      {SDLK_RETURN, "Confirm"},
      {SDLK_KP_ENTER, "Confirm"},
      {SDLK_LEFT, "Left"},
      {SDLK_RIGHT, "Right"},
      {SDLK_TAB, "FocusNext"},
  }};
  for (const auto& [code, name] : kKeys) {
    if (code != sdlKeycode) continue;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    // Shift matters for Tab alone: Shift+W is still SpeedUp. Other modifiers are ignored, so
    // Alt+Enter gives Confirm here.
    return name == "FocusNext" && shift ? "FocusPrevious" : name;
  }
  // A key not in the table, such as F11, gives an empty name.
  return {};
}

const std::vector<KeyboardControls::HelpLine>& KeyboardControls::Help() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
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
      {"F12", "photo of the scene, into Pictures/Trackside"},
      {"Tilt the device", "speed lever, where it has a motion sensor"},
      {"F1", "this help"},
  };
  return lines;
}

}  // namespace ts
