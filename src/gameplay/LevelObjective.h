// The objective panel's line about what this level brings (a tunnel, a second signal, a trap
// junction), from the level's own entry in the scene, so no two levels open with the same words.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Text;

class LevelObjective : public Component {
 public:
  std::vector<std::string> objectives;  // per level index
  Text* objectiveText = nullptr;

  void Start() override;

  static void Describe(ClassBuilder<LevelObjective>& c);
};

}  // namespace ts
