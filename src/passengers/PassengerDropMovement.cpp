/*
 * Awake starts an endless coroutine that requests the walking clip after each 0.01-second wait;
 * without an Animation that round does nothing.
 */
#include "passengers/PassengerDropMovement.h"

#include "platform/animation/Animation.h"
#include "platform/core/Registry.h"

namespace ts {

void PassengerDropMovement::Awake() {
  StartCoroutine(KeepWalking());
}

Sequence PassengerDropMovement::KeepWalking() {
  while (true) {
    co_await Wait(0.01);
    if (auto* animation = GetComponent<Animation>()) animation->Play("Move_Walk225");
  }
}

void PassengerDropMovement::Describe(ClassBuilder<PassengerDropMovement>&) {}

}  // namespace ts
