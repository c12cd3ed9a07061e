// Listens to the engine demo's blink event while it is enabled and shows how often it heard it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Text;

class DemoListener : public Component {
 public:
  Text* countLabel = nullptr;
  int heard = 0;

  void OnEnable() override;
  void OnDisable() override;
  void ResetCount();

  static void Describe(ClassBuilder<DemoListener>& c);
};

}  // namespace ts
