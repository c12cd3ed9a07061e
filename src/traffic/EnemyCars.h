// A roadside vehicle that the train can knock about: after its fifth contact with the train its
// child "Fire" is lit.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class EnemyCars : public Component {
 public:
  int EnemyHealth = 5;

  void OnTriggerEnter(Collider* other) override;

  static void Describe(ClassBuilder<EnemyCars>& c);
};

}  // namespace ts
