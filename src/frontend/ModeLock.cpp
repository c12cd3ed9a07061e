/*
 * Compares the mark with trainselection::SnowLocked() every frame and calls SetActive only when
 * they differ, so nothing has to announce an unlock.
 */
#include "frontend/ModeLock.h"

#include "frontend/trainselection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace ts {

void ModeLock::Update() {
  const bool locked = trainselection::SnowLocked();
  if (lockMark != nullptr && lockMark->activeSelf() != locked) lockMark->SetActive(locked);
}

void ModeLock::Describe(ClassBuilder<ModeLock>& c) {
  c.TS_FIELDS(ModeLock, lockMark);
}

}  // namespace ts
