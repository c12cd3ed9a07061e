// The keyboard as a second pair of hands on the game's own controls: each key works a widget
// the scene has under a fixed object name, as a tap on that widget would, so nothing in the game
// knows about keys. The window, the browser and play scripts all hand their keys in here by the
// game's key names, so a key pressed by a player and one in a replayed script do the same. A key
// whose widget is missing, hidden or covered by another widget (a panel over the HUD) does nothing.
//
// On menus the keyboard also moves a focus over the buttons (MenuFocus): Tab, Shift+Tab and the
// arrows move it, Enter and Space work the focused button. Where the speed lever can be worked
// (driving), the arrows and Space stay the lever's and the brake's.
#pragma once

#include <optional>
#include <string_view>

#include "app/MenuFocus.h"

namespace ts {

enum class GameKey {
  SpeedUp,
  SpeedDown,
  Brake,
  Junction,
  Camera,
  Horn,
  Radio,
  Map,
  Pause,
  Confirm,
  Back,  // Esc: close or leave the top panel or screen, else pause
  Left,  // the arrows sideways: focus on menus
  Right,
  FocusNext,      // Tab
  FocusPrevious,  // Shift+Tab
};

// The key's name as play scripts and the window's keyboard name it: the enumerator's own name
// ("SpeedUp", "FocusPrevious").
std::string_view GameKeyName(GameKey key);
// The key of that name; nothing for a name the game does not have.
std::optional<GameKey> GameKeyNamed(std::string_view name);
// Every name, in the order above, for messages that list them.
std::string_view GameKeyNames();

class GameKeys {
 public:
  // A held speed key moves the lever over its whole range in this many seconds.
  static constexpr float kLeverTravelSeconds = 2.0f;

  // A key went down (repeats of a held key are not passed in) or came up.
  void Press(GameKey key);
  void Release(GameKey key);
  // Held speed keys move the lever on by `seconds` of real time.
  void Update(float seconds);

  // The button that has the focus, while it can still be worked; for the window to ring it.
  Button* focused() { return focus_.Current(); }

 private:
  // Grabs the speed lever for a held key; the key moves it until its release lets go. Without a
  // lever to work, the key moves the focus instead.
  void GrabSpeedLever(int direction);
  // Space: the brake while there is one to work, else the focused button.
  void PressBrake();
  void ReleaseSpeedLever(int direction);

  int speedDirection_ = 0;  // +1 forward, -1 back, 0 no speed key held
  // Where the held lever has got to: a lever of whole numbers only shows it rounded, so small
  // steps add up here instead of being rounded away each frame.
  float leverPosition_ = 0;
  bool brakeHeld_ = false;
  bool junctionHeld_ = false;
  float junctionBefore_ = 0;  // the junction lever's value before J pulled it
  MenuFocus focus_;
};

}  // namespace ts
