// In the gameplay scene: switches on the stored level's objects and the chosen train.
#pragma once

#include <vector>

#include "frontend/AppOpenScreen.h"
#include "platform/core/Describe.h"

namespace ts {

class LevelManager : public AppOpenScreen {
 public:
  std::vector<GameObject*> levels;
  std::vector<GameObject*> train;
  int levelno = 0;
  int trainnumber = 0;

  void OnEnable() override;

  static void Describe(ClassBuilder<LevelManager>& c);
};

}  // namespace ts
