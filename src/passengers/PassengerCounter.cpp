#include "passengers/PassengerCounter.h"

#include <string>

#include "passengers/PassengerController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace ts {

namespace {
const std::string kSitting = "sit";
}  // namespace

void PassengerCounter::Update() {
  int onBoard = 0;
  for (const PassengerController* p : passengers) {
    if (p == nullptr || !p->sitAlready || p->exitedPerson) continue;
    // Seated until the doors open at the second station stand them up to walk out.
    const Animator* animator = p->GetComponent<Animator>();
    if (animator == nullptr || animator->GetBool(kSitting)) ++onBoard;
  }
  // The label changes only when the count does, so a steady frame writes nothing.
  if (onBoard == shown_ || countText == nullptr) return;
  shown_ = onBoard;
  countText->text = std::to_string(onBoard);
}

void PassengerCounter::Describe(ClassBuilder<PassengerCounter>& c) {
  c.TS_FIELDS(PassengerCounter, passengers, countText);
}

}  // namespace ts
