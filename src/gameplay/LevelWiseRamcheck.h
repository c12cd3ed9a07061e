// Trims the level for the device's memory when it starts, on phones and tablets only: the train
// camera's view distance, and on low-memory devices the decor and the extra rain volumes.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Camera;

class LevelWiseRamcheck : public Component {
 public:
  Camera* trainCam = nullptr;
  std::vector<GameObject*> trains;  // moving decor trains
  GameObject* clocks = nullptr;
  GameObject* shops = nullptr;
  GameObject* clock1 = nullptr;
  GameObject* shop1 = nullptr;
  GameObject* rainTrigger = nullptr;
  GameObject* rainTrigger1 = nullptr;
  GameObject* fences = nullptr;
  GameObject* poles = nullptr;

  static constexpr float kHighMemoryFarClip = 300;
  static constexpr float kLowMemoryFarClip = 80;

  void Start() override;

  void CamCheck();

  static void Describe(ClassBuilder<LevelWiseRamcheck>& c);
};

}  // namespace ts
