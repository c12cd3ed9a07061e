#include "traffic/checkSignals.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/motion/NavWaypointMover.h"
#include "platform/motion/NavigationAgent.h"
#include "traffic/SignalHead.h"

namespace ts {

bool checkSignals::StopAtSignal = false;

namespace {

bool StopLampLit(const GameObject* head) {
  if (head->childCount() == 0) {
    Log::Write("checkSignals: signal head \"" + head->name() + "\" has no stop lamp");
    return false;
  }
  return LampLit(head, kStopLamp);
}

}  // namespace

void checkSignals::Awake() {
  StopAtSignal = false;
  if (const auto* agent = GetComponent<NavigationAgent>()) speed = agent->speed;
}

void checkSignals::CheckSig(GameObject* obj) {
  if (obj == nullptr || !StopLampLit(obj)) return;
  StopAtSignal = true;
  waiting_ = true;
  SetTravelSpeed(0);
  StartCoroutine(Watch(obj));
}

// One watch for the whole wait: a fresh one every half second would cost a heap block each.
Sequence checkSignals::Watch(GameObject* head) {
  do {
    co_await Wait(0.5);
  } while (StopLampLit(head));
  StopAtSignal = false;
  waiting_ = false;
  SetTravelSpeed(speed);
  StopAllCoroutines();
}

// After every Update, so the hold wins over anything that set the speed this frame (the look-out
// for the train lets a vehicle go again each frame).
void checkSignals::LateUpdate() {
  if (waiting_) SetTravelSpeed(0);
}

void checkSignals::SetTravelSpeed(float travelSpeed) {
  if (auto* mover = GetComponent<NavWaypointMover>()) mover->ChangeSpeed(travelSpeed);
}

void checkSignals::Describe(ClassBuilder<checkSignals>& c) {
  c.TS_STATIC_FIELDS(checkSignals, StopAtSignal).TS_OPS(checkSignals, CheckSig);
}

}  // namespace ts
