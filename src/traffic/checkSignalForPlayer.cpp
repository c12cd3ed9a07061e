#include "traffic/checkSignalForPlayer.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"

namespace ts {

namespace {

bool IsSignal(const RaycastHit& hit) {
  return hit.collider->gameObject()->CompareTag("sigstop");
}

// The signal head is the sign's parent; its lamps are its children by position.
bool LampLit(const RaycastHit& hit, int lamp) {
  const GameObject* head = hit.collider->gameObject()->parent();
  return head != nullptr && lamp < head->childCount() && head->child(lamp)->activeSelf();
}

}  // namespace

void checkSignalForPlayer::Update() {
  LookFar();
  LookNear(detctSignal);
}

void checkSignalForPlayer::LookFar() {
  const Transform* self = transform();
  if (!Physics::Raycast(self->position(), self->forward(), hit, distance)) {
    Log::Write("chalta reh");
    detctSignal = false;
    return;
  }
  if (!IsSignal(hit) || detctSignal) return;
  detctSignal = true;
  Log::Write("stop now");
  Log::Write(LampLit(hit, 0) ? "ruk jao" : LampLit(hit, 1) ? "ready to go" : "gooooooooo");
}

void checkSignalForPlayer::LookNear(bool farLatched) {
  const Transform* self = transform();
  if (!Physics::Raycast(self->position(), self->forward(), hit, distance1)) {
    // The near latch waits for the far ray to lose sight of the signal too.
    if (farLatched) return;
    Log::Write("chalta reh");
    detctSignal1 = false;
    return;
  }
  if (!IsSignal(hit) || detctSignal1) return;
  detctSignal1 = true;
  Log::Write(LampLit(hit, 0) ? "gameover" : "gameover not");
}

void checkSignalForPlayer::Describe(ClassBuilder<checkSignalForPlayer>& c) {
  c.field("distance", &checkSignalForPlayer::distance)
      .field("distance1", &checkSignalForPlayer::distance1);
}

}  // namespace ts
