// Pointer routing: turns presses, moves and releases at screen points (mouse or fingers, several
// at once) into widget events. A press goes to the topmost widget under the point that takes
// pointers (a Button, Slider, PointerEvents, Joystick, or an Image that is a raycast target), so an
// image drawn over a button (a lock, a panel background) swallows the press as it would for a
// player. From there it goes up to the nearest object with a Button, Slider, PointerEvents or
// Joystick, so a button's own icon passes its press to the button. Every pointer that is down is
// also a touch for Input, whether a widget took it or not.
//
// Topmost: canvases by sortingOrder, and within a canvas later in hierarchy order (children after
// their parent, later siblings after earlier ones). Presses belong to the running engine.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Describe.h"
#include "platform/core/PerEngine.h"

namespace ts {

class Component;
class GameObject;

class PointerInput {
 public:
  // Screen pixels, y down (see Canvas). Ids tell pointers apart; a second press with an id that
  // is still down releases the first one.
  static void PointerDown(int id, glm::vec2 screenPoint);
  // A slider held by this pointer follows it.
  static void PointerMove(int id, glm::vec2 screenPoint);
  // Always reaches the widget that got the press, even if it was hidden meanwhile: a held lever
  // must be let go. A button clicks when the release is over it too.
  static void PointerUp(int id, glm::vec2 screenPoint);

  // The topmost object at the point that takes pointers, or null.
  static GameObject* HitTest(glm::vec2 screenPoint);
  // The object that would get a press there (see above), or null.
  static GameObject* ReceiverAt(glm::vec2 screenPoint);
  static bool IsDown(int id);

  // A widget going away forgets its presses, so a late release finds nothing to call.
  static void Forget(const Component* widget);

  // Hands the press table to the registry's static resets (called from a widget's Describe).
  template <class T>
  static void ResetWithEngine(ClassBuilder<T>& c) {
    c.resetStatic(&presses_);
  }

 private:
  struct Press {
    int id;
    GameObject* receiver;
  };
  static void Release(const Press& press, glm::vec2 screenPoint);

  static PerEngine<std::vector<Press>> presses_;
};

}  // namespace ts
