#include "traffic/checkSignalForPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "traffic/SignalHead.h"

namespace ts {

namespace {

bool IsSignal(const RaycastHit& hit) {
  return hit.collider->gameObject()->CompareTag("sigstop");
}

// The signal head is the sign's parent.
bool SignalLampLit(const RaycastHit& hit, int lamp) {
  return LampLit(hit.collider->gameObject()->parent(), lamp);
}

}  // namespace

void checkSignalForPlayer::Update() {
  LookFar();
  LookNear(detctSignal);
}

void checkSignalForPlayer::LookFar() {
  const Transform* self = transform();
  if (!Physics::Raycast(self->position(), self->forward(), hit, distance)) {
    Log::Debug("chalta reh");
    detctSignal = false;
    return;
  }
  if (!IsSignal(hit) || detctSignal) return;
  detctSignal = true;
  Log::Write("stop now");
  Log::Write(SignalLampLit(hit, kStopLamp)    ? "ruk jao"
             : SignalLampLit(hit, kReadyLamp) ? "ready to go"
                                              : "gooooooooo");
}

void checkSignalForPlayer::LookNear(bool farLatched) {
  const Transform* self = transform();
  if (!Physics::Raycast(self->position(), self->forward(), hit, distance1)) {
    // The near latch waits for the far ray to lose sight of the signal too.
    if (farLatched) return;
    Log::Debug("chalta reh");
    detctSignal1 = false;
    return;
  }
  if (!IsSignal(hit) || detctSignal1) return;
  detctSignal1 = true;
  Log::Write(SignalLampLit(hit, kStopLamp) ? "gameover" : "gameover not");
}

void checkSignalForPlayer::Describe(ClassBuilder<checkSignalForPlayer>& c) {
  c.TS_FIELDS(checkSignalForPlayer, distance, distance1);
}

}  // namespace ts
