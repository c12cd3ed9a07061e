/*
 * Awake starts one endless coroutine that switches the guide's child lights and waits between
 * steps.
 */
#include "passengers/ParkingAnimScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace ts {

void ParkingAnimScript::Awake() {
  StartCoroutine(Blink());
}

Sequence ParkingAnimScript::Blink() {
  // Index 1 appears twice so the dark light sweeps back and forth, one round taking 2 seconds.
  constexpr int kDarkLight[] = {0, 1, 2, 1};
  GameObject* guide = gameObject();
  while (true) {
    for (int dark : kDarkLight) {
      for (int i = 0; i < 3 && i < guide->childCount(); ++i) guide->child(i)->SetActive(i != dark);
      co_await Wait(0.5);
    }
  }
}

void ParkingAnimScript::Describe(ClassBuilder<ParkingAnimScript>&) {}

}  // namespace ts
