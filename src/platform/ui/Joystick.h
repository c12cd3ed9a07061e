// The on-screen virtual joystick: a round pad on the user interface that a finger pushes. Its two
// axes run -1..1 with the pad's centre at 0; right and up are positive. The pointer routing drives
// it (down, drag and up on its rect); letting go, hiding or disabling it centres it again. Game
// code reads the axes by name, as it would a hardware stick.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/core/PerEngine.h"

namespace ts {

class RectTransform;

class Joystick : public Component {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  // The knob drawn over the pad; it moves with the stick. May be left out.
  RectTransform* handle = nullptr;

  float horizontal() const { return axes_.x; }
  float vertical() const { return axes_.y; }
  // Sets both axes, each clamped to -1..1 (a script pushing the stick).
  void SetAxes(float horizontal, float vertical);

  // The axis of that name on the first shown joystick that has it, 0 when none has.
  static float GetAxis(std::string_view name);
  // The first shown joystick, or null.
  static Joystick* First();

  // Pointer side, called by PointerInput. The stick follows the pointer from the pad's centre
  // while held, as far as the pad's edge.
  void PointerDown(glm::vec2 screenPoint);
  void PointerDrag(glm::vec2 screenPoint);
  void PointerUp();
  bool held() const { return held_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(ClassBuilder<Joystick>& c);

 private:
  void MoveHandle();

  glm::vec2 axes_{0.0f};
  bool held_ = false;

  static PerEngine<std::vector<Joystick*>> shown_;
};

}  // namespace ts
