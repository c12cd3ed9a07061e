#include "traffic/CrossingLights.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"

namespace ts {

namespace {
constexpr int kStop = 0;
constexpr int kGo = 2;
}  // namespace

void CrossingLights::Awake() {
  Show(kGo);
}

void CrossingLights::OnTriggerEnter(Collider* other) {
  if (!other->gameObject()->CompareTag("Player")) return;
  if (inside_++ == 0) Show(kStop);
}

void CrossingLights::OnTriggerExit(Collider* other) {
  if (!other->gameObject()->CompareTag("Player") || inside_ == 0) return;
  if (--inside_ == 0) Show(kGo);
}

// Contacts end without a leave when the volume goes away, so nothing is left counted.
void CrossingLights::OnDisable() {
  inside_ = 0;
}

void CrossingLights::Show(int lamp) {
  for (GameObject* head : heads) {
    if (head == nullptr) continue;
    for (int i = 0; i < 3 && i < head->childCount(); ++i) head->child(i)->SetActive(i == lamp);
  }
}

void CrossingLights::Describe(ClassBuilder<CrossingLights>& c) {
  c.field("heads", &CrossingLights::heads);
}

}  // namespace ts
