// A cash walker: heads straight for the train door and, when its ray meets the train, vanishes and
// adds 1000 to the stored "cash" counter.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/physics/Physics.h"

namespace ts {

class Text;

class characterMovement : public Component {
 public:
  GameObject* dollar = nullptr;
  Text* cashtext = nullptr;

  void Update() override;

  static void Describe(ClassBuilder<characterMovement>& c);

 private:
  // How far a walker steps in a frame at 60 fps.
  static constexpr float kStepPerReferenceFrame = 0.06f;

  void ReachTrain();

  GameObject* temp = nullptr;
  RaycastHit hit{};
};

}  // namespace ts
