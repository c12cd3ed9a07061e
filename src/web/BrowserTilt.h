// The phone's tilt in the browser, from the page's device-orientation events. Where the browser
// wants the player's leave for them (iOS), the first tap asks for it; a refusal leaves tilt off.
#pragma once

#include <optional>

namespace ts {

class BrowserTilt {
 public:
  // Starts listening; the game reads ForwardTilt each frame.
  static void Listen();
  // Degrees the top of the screen, as the player sees it, leans away from them, by the last
  // event; nothing before the first or on a device that sends none.
  static std::optional<float> ForwardTilt();
};

}  // namespace ts
