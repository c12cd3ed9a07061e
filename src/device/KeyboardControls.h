// The keyboard as a second pair of hands on the game's own controls: each key works a widget
// the scene has under a fixed object name, exactly as a tap on that widget would, so nothing in
// the game knows about keys. Keys whose widget is missing or hidden do nothing.
#pragma once

#include <string_view>
#include <vector>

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
  Confirm
};

class KeyboardControls {
 public:
  // A line of the help overlay: the keys and what they do.
  struct HelpLine {
    std::string_view keys;
    std::string_view does;
  };

  // The game key of an SDL key code; false for keys the game does not use.
  static bool KeyOf(int sdlKeycode, GameKey& key);
  static const std::vector<HelpLine>& Help();

  // A key went down (repeats of a held key are not passed in) or came up.
  void Press(GameKey key);
  void Release(GameKey key);
  // Held speed keys move the lever on by `seconds` worth of travel.
  void Update(float seconds);

 private:
  bool speedUp_ = false, speedDown_ = false;
};

}  // namespace ts
