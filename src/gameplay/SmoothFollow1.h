// A follow camera behind and above a target, easing its height and heading towards the target's;
// a button steps it through a list of targets.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class SmoothFollow1 : public Component {
 public:
  GameObject* target = nullptr;
  float distance = 15;
  float height = 5;
  float heightDamping = 3;
  float rotationDamping = 3;
  bool cameraSwitch = false;
  std::vector<GameObject*> cameraSwitchView;
  int Switch = 0;

  void Update() override;

  // Asks for the next target; it takes over on the next frame.
  void CamBtn();

  static void Describe(ClassBuilder<SmoothFollow1>& c);

 private:
  void NextTarget();
};

}  // namespace ts
