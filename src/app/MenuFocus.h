// The keyboard's place on a menu: one button at a time has the focus (the window draws a ring
// round it), Tab and Shift+Tab step through the buttons in reading order, the arrows go to the
// nearest button that way on the screen, and Enter works the focused one. Only buttons a finger
// could work now take the focus: shown, enabled, interactable, and not covered where they are
// drawn. While a panel shows (an object right under a canvas with a picture of its own behind
// its buttons), only the buttons of the panel drawn over all others take it, even where the
// panel leaves the screen's other buttons uncovered.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace ts {

class Button;

class MenuFocus {
 public:
  // Screen directions, y down as on the screen.
  static constexpr glm::vec2 kUp{0, -1}, kDown{0, 1}, kLeft{-1, 0}, kRight{1, 0};

  // The buttons that can take the focus now, in reading order: rows top to bottom, each row
  // left to right. Valid until the next call.
  const std::vector<Button*>& Reachable();

  // Tab (+1) and Shift+Tab (-1): the next or previous button in reading order, round the end.
  // With nothing focused, the first (or the last).
  void Step(int step);
  // The nearest button that lies `direction` of the focused one (its centre past the focused
  // one's edge on that side), straight ahead preferred; with nothing focused, the first. False when
  // there was no button to go to.
  bool Move(glm::vec2 direction);
  // Clicks the focused button, as a tap would; false when nothing is focused.
  bool Activate();
  // The focused button while it can still take the focus; the focus is dropped once it cannot
  // (hidden, covered by a panel, gone with its scene).
  Button* Current();
  void Clear() { focused_ = nullptr; }

 private:
  // Compared with live buttons only, never followed: it may have gone with its scene.
  const Button* focused_ = nullptr;
  std::vector<Button*> reachable_;  // kept between calls for its room
};

}  // namespace ts
