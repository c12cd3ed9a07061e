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

// Both rays start from the same place the same way; nothing moves between them.
void checkSignalForPlayer::Update() {
  const Transform* self = transform();
  const glm::vec3 from = self->position();
  const glm::vec3 ahead = self->forward();
  const bool farSeen = Physics::Raycast(from, ahead, hit, distance);
  LookFar(farSeen);
  LookNear(CastNear(from, ahead, farSeen), detctSignal);
}

// The nearest hit within the far reach is the nearest within the near one whenever it lies inside
// it, and when it does not, nothing does: so a near ray no longer than the far one is answered
// from the far one's hit, still in `hit`.
bool checkSignalForPlayer::CastNear(glm::vec3 from, glm::vec3 ahead, bool farSeen) {
  if (!(distance1 >= 0 && distance1 <= distance)) {
    return Physics::Raycast(from, ahead, hit, distance1);
  }
  if (farSeen && hit.distance <= distance1) return true;
  hit = RaycastHit{};
  return false;
}

void checkSignalForPlayer::LookFar(bool seen) {
  if (!seen) {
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

void checkSignalForPlayer::LookNear(bool seen, bool farLatched) {
  if (!seen) {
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
