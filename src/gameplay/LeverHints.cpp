#include "gameplay/LeverHints.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Slider.h"
#include "state/StoredKeys.h"

namespace ts {

namespace {

constexpr std::array<const char*, 4> kHintKeys = {keys::hintspeedlever, keys::hintslowdown,
                                                  keys::hintdoors, keys::hintjunction};

bool Shown(const GameObject* object) {
  return object != nullptr && object->activeInHierarchy();
}

}  // namespace

void LeverHints::Start() {
  teaching_ = Prefs::GetInt(keys::levelno) == level;
  for (int hint = 0; hint < kHintCount; ++hint) {
    seen_[hint] = Prefs::GetInt(kHintKeys[hint]) == 1;
    SetActive(Box(hint), false);
  }
}

// A store write costs the frame it happens in, and the hints come while the player drives: they
// are written when the level is left (restart, next, home) or the game goes to the background,
// where a phone may end it.
void LeverHints::Remember() {
  for (int hint = 0; hint < kHintCount; ++hint) {
    if (unsaved_[hint]) Prefs::SetInt(kHintKeys[hint], 1);
    unsaved_[hint] = false;
  }
}

void LeverHints::OnDestroy() {
  Remember();
}

void LeverHints::OnApplicationPause(bool paused) {
  if (paused) Remember();
}

GameObject* LeverHints::Box(int hint) const {
  switch (hint) {
    case Speed:
      return speedHint;
    case Slow:
      return slowHint;
    case Doors:
      return doorsHint;
    default:
      return junctionHint;
  }
}

// The moment each hint is for.
bool LeverHints::Due(int hint) const {
  switch (hint) {
    case Speed:
      return speedLever != nullptr && speedLever->value() <= speedLever->minValue;
    case Slow:
      return Shown(firstWarning);
    case Doors:
      return Shown(doorButton);
    default:
      return Shown(junctionSign);
  }
}

// When the player has done what the hint asks, or the moment has passed.
bool LeverHints::Done(int hint) const {
  switch (hint) {
    case Speed:
      return speedLever == nullptr || speedLever->value() > speedLever->minValue;
    case Slow:
      return !Shown(firstWarning);
    case Doors:
      return !Shown(doorButton);
    default:
      return !Shown(junctionSign);
  }
}

// Nothing is taught behind the objective panel: the level starts when it closes.
void LeverHints::Update() {
  if (!teaching_ || objective == nullptr || objective->activeSelf()) return;
  if (showing_ >= 0) {
    shownFor_ += Time::deltaTime();
    if (shownFor_ >= shortestShow && Done(showing_)) Hide();
  }
  for (int hint = 0; hint < kHintCount; ++hint) {
    if (!seen_[hint] && Due(hint)) Show(hint);
  }
}

void LeverHints::Show(int hint) {
  Hide();
  seen_[hint] = true;
  unsaved_[hint] = true;
  SetActive(Box(hint), true);
  showing_ = hint;
  shownFor_ = 0;
}

void LeverHints::Hide() {
  if (showing_ >= 0) SetActive(Box(showing_), false);
  showing_ = -1;
}

void LeverHints::Describe(ClassBuilder<LeverHints>& c) {
  c.TS_FIELDS(LeverHints, level, objective, speedLever, firstWarning, doorButton, junctionSign,
              speedHint, slowHint, doorsHint, junctionHint, shortestShow);
}

}  // namespace ts
