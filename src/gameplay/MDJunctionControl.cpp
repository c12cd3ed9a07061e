/*
 * Keeps the UseJunction flag, which the controller event, direct calls and a delayed coroutine all
 * write; the last write wins. The event reaches it only between OnEnable and OnDisable.
 */
#include "gameplay/MDJunctionControl.h"

#include "gameplay/GameController.h"
#include "platform/core/Registry.h"

namespace ts {

void MDJunctionControl::OnEnable() {
  GameController::junctionControllerEvent.Add(this,
                                              [this](bool value) { junctionActivate(value); });
}

void MDJunctionControl::OnDisable() {
  GameController::junctionControllerEvent.Remove(this);
}

void MDJunctionControl::junctionActivate(bool value) {
  UseJunction = value;
}

void MDJunctionControl::Toggle() {
  UseJunction = !UseJunction;
}

void MDJunctionControl::deActive(bool isActive) {
  StartCoroutine(DeActivateLater(isActive));
}

Sequence MDJunctionControl::DeActivateLater(bool isActive) {
  co_await Wait(5.0);
  // isActive is the value given at the call; this overwrites any Toggle made during the wait.
  UseJunction = !isActive;
}

void MDJunctionControl::Describe(ClassBuilder<MDJunctionControl>& c) {
  c.TS_FIELDS(MDJunctionControl, UseJunction)
      .TS_OPS(MDJunctionControl, junctionActivate, Toggle, deActive);
}

}  // namespace ts
