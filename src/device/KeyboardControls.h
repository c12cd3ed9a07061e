// The window's keyboard: which keys are the game's, by the names the game and play scripts give
// them (GameKeys does what they do, headless as well), and the help overlay's list of them.
#pragma once

#include <string_view>
#include <vector>

namespace ts {

class KeyboardControls {
 public:
  // A line of the help overlay: the keys and what they do.
  struct HelpLine {
    std::string_view keys;
    std::string_view does;
  };

  // The game's name for an SDL key code with its modifiers (SDL_Keymod), as GameKeyNamed reads
  // it; empty for keys the game does not use.
  static std::string_view KeyOf(int sdlKeycode, int modifiers = 0);
  static const std::vector<HelpLine>& Help();
};

}  // namespace ts
