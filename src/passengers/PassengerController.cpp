#include "passengers/PassengerController.h"

#include "gameplay/GameController.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/motion/WaypointMover.h"

namespace ts {

void PassengerController::Awake() {
  train = GameObject::FindWithTag("Players");
  mover_ = GetComponent<WaypointMover>();
  if (mover_ != nullptr) mover_->Stop();
  animator = GetComponent<Animator>();
  if (animator != nullptr) {
    animator->SetBool("walk", walk);
    animator->SetBool("sit", sitdown);
  }
  thisInstance = gameObject();
}

void PassengerController::OnEnable() {
  GameController::door.Add(this, [this](bool value) { MoveNow(value); });
}

void PassengerController::OnDisable() {
  GameController::door.Remove(this);
}

void PassengerController::MoveNow(bool temp) {
  if (!ActiveNow) return;
  if (animator != nullptr) {
    animator->SetBool("walk", true);
    if (!temp) animator->SetBool("sit", false);
  }
  if (mover_ != nullptr) mover_->StartMove();
}

void PassengerController::SitNow() {
  if (sitAlready) return;
  sitAlready = true;
  if (mover_ != nullptr) lastindex = mover_->currentPoint;
  if (animator != nullptr) {
    animator->SetBool("sit", true);
    animator->SetBool("walk", false);
  }
  // The level wakes before its train, so a passenger created with the level may not have found
  // the train yet.
  if (train == nullptr) train = GameObject::FindWithTag("Players");
  if (train != nullptr) transform()->SetParent(train->transform(), true);
  if (mover_ != nullptr) {
    mover_->reverse = true;
    mover_->Stop();
    mover_->SetEnabled(false);
  }
  transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
  Log::Write("Sitting");
}

// Sends a seated passenger out from the waypoint before its seat. One seated at the very first
// waypoint has none before it; the mover clamps the start onto the path, so it leaves from there.
void PassengerController::walkNow() {
  if (mover_ != nullptr) {
    mover_->SetEnabled(true);
    mover_->startPoint = lastindex - 1;
    mover_->reverse = true;
  }
  if (animator != nullptr) {
    animator->SetBool("sit", false);
    animator->SetBool("walk", true);
    animator->SetBool("isstand", false);
  }
  exitedPerson = true;
  if (mover_ != nullptr) mover_->StartMove();
}

void PassengerController::StopAndTurnArround() {
  if (!exitedPerson) return;
  if (animator != nullptr) {
    animator->SetBool("iswalk", false);
    animator->SetBool("isidle", true);
    animator->SetBool("isstand", false);
  }
  // The quaternion's components read as if they were angles, as the game has always done: they
  // are at most 1 in magnitude, so the figure ends upright with yaw 0 relative to its parent.
  const glm::quat q = transform()->localRotation();
  transform()->SetLocalEulerAngles({q.x, 0.0f, q.z});
}

void PassengerController::Describe(ClassBuilder<PassengerController>& c) {
  c.TS_FIELDS(PassengerController, walk, sitdown, ActiveNow, train, exitedPerson, lastindex,
              sitAlready)
      .TS_OPS(PassengerController, MoveNow, SitNow, walkNow, StopAndTurnArround);
}

}  // namespace ts
