/*
 * Counts tagged colliders in the trigger; after Awake has shown go, the lamps change only when
 * that count leaves zero or returns to it.
 */
#include "traffic/CrossingLights.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "traffic/SignalHead.h"

namespace ts {

void CrossingLights::Awake() {
  Show(kGoLamp);
}

void CrossingLights::OnTriggerEnter(Collider* other) {
  if (!other->gameObject()->CompareTag("Player")) return;
  if (inside_++ == 0) Show(kStopLamp);
}

void CrossingLights::OnTriggerExit(Collider* other) {
  // An exit that arrives after OnDisable zeroed the count is dropped; otherwise it would reach -1
  // and the next entry would not show stop.
  if (!other->gameObject()->CompareTag("Player") || inside_ == 0) return;
  if (--inside_ == 0) Show(kGoLamp);
}

// Contacts end without a leave when the volume goes away, so nothing is left counted.
void CrossingLights::OnDisable() {
  inside_ = 0;
}

void CrossingLights::Show(int lamp) {
  for (GameObject* head : heads) {
    if (head != nullptr) ShowOnlyLamp(head, lamp);
  }
}

void CrossingLights::Describe(ClassBuilder<CrossingLights>& c) {
  c.TS_FIELDS(CrossingLights, heads);
}

}  // namespace ts
