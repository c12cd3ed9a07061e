// A slider of the user interface (the speed lever): a value in a range that a drag sets. Setting
// the value, by code or by drag, notifies the code listeners and the operations wired in the
// scene; setting the same value again notifies nothing. Pointer down and up call their own
// wired operations, so a lever can tell when it is grabbed and let go.
//
// Wired operations get: the new value when they take a number; the slider's own object when they
// take an object and the scene gives no argument; otherwise the argument the scene gives.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/core/Event.h"
#include "platform/core/OpBinding.h"

namespace ts {

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // Two or more: the value rests only on this many evenly spaced positions from minValue to
  // maxValue, the nearest one to where it is put (a lever in gear).
  int notches = 0;
  bool interactable = true;
  // How a drag maps to the value: "horizontal" (left is minValue) or "vertical" (bottom is
  // minValue).
  std::string direction = "horizontal";

  Event<float> onValueChanged;
  std::vector<OpBinding> onValueChangedBindings;  // scene field "onValueChanged"
  std::vector<OpBinding> onPointerDown;
  std::vector<OpBinding> onPointerUp;

  // Always within the range, and whole when wholeNumbers, whatever the range was set to since.
  float value() const { return Fit(value_); }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  // Pointer side, called by PointerInput. A hidden, disabled or non-interactable slider ignores
  // the press; the release always reaches a slider that took the press.
  void PointerDown();
  // While held, sets the value from where the pointer is along the slider's screen rect. A press
  // alone leaves the value: touching the lever to hold it must not make the train jump.
  void PointerDrag(glm::vec2 screenPoint);
  void PointerUp();
  bool held() const { return held_; }

  // A whole drag as a script does it: press, move to `value` (clamped), release. Returns false
  // when the slider did not take the press.
  bool Drag(float value);

  void OnDestroy() override;

  static void Describe(ClassBuilder<Slider>& c);

 private:
  float Fit(float value) const;
  // Scene data sets the value as written; value() fits it once the range is known too.
  void SetStored(float value) { value_ = value; }

  float value_ = 0;
  bool held_ = false;
};

}  // namespace ts
