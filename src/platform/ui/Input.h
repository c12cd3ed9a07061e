// Touches and pointer axes, as the camera behaviours read them. Every pointer that is down is a
// touch, whether or not a widget took its press; the pointer routing reports downs, moves and
// ups here. A touch has "moved this frame" when it moved since the frame before began, so a move
// made between two frames is seen by the whole next frame.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Describe.h"
#include "platform/core/PerEngine.h"

namespace ts {

struct Touch {
  int id = 0;
  glm::vec2 position{0.0f};       // screen pixels, y down
  glm::vec2 deltaPosition{0.0f};  // since the frame before; zero unless it moved this frame
  bool moved = false;
};

class Input {
 public:
  // Pixels of pointer travel to one unit of the "Mouse X" / "Mouse Y" axes.
  static constexpr float kPointerAxisPerPixel = 0.1f;

  static int touchCount();
  // Touches in the order they went down; index past the end gives a default touch.
  static Touch GetTouch(int index);
  // "Mouse X" and "Mouse Y": movement of the first touch this frame (y up); "Mouse ScrollWheel":
  // the wheel this frame. Any other name reads 0.
  static float GetAxis(std::string_view name);
  // 0 primary, 1 secondary. A touch holds the primary button.
  static bool GetMouseButton(int button);

  // The device side.
  static void TouchDown(int id, glm::vec2 screenPoint);
  static void TouchMove(int id, glm::vec2 screenPoint);
  static void TouchUp(int id);
  // The wheel turned this much before the next frame.
  static void Scroll(float amount);
  static void SetSecondaryButton(bool held);
  // How far the device is tilted forward (the top of the screen away from the player), in
  // degrees, as its motion sensor last said; nothing on a device without one.
  static void SetTilt(float forwardDegrees);
  static std::optional<float> tilt();

  template <class T>
  static void ResetWithEngine(ClassBuilder<T>& c) {
    c.resetStatic(&state_);
  }

 private:
  struct TouchState {
    int id;
    glm::vec2 position;
    glm::vec2 delta;
    int frame;  // the frame that sees the delta
  };
  struct State {
    std::vector<TouchState> touches;
    float scroll = 0;
    int scrollFrame = -1;
    bool secondary = false;
    std::optional<float> tilt;
  };
  static int NextFrame();

  static PerEngine<State> state_;
};

}  // namespace ts
