/*
 * Update runs the countdown while isTime is set and hides the display while it is not. Once the
 * time is below zero it tells FailReason first and then calls Time_Over on the controller found on
 * the "Canvas" object.
 */
#include "gameplay/Timemanager.h"

#include <cmath>
#include <cstdio>

#include "gameplay/FailReason.h"
#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace ts {

Timemanager* Timemanager::instance = nullptr;

void Timemanager::Awake() {
  instance = this;
}

void Timemanager::OnDestroy() {
  // Another instance may have taken over the pointer since, and must keep it.
  if (instance == this) instance = nullptr;
}

void Timemanager::StopCountdown() {
  if (instance != nullptr) instance->isTime = false;
}

void Timemanager::Update() {
  if (!isTime) {
    SetActive(TimeObject, false);
    return;
  }
  SetActive(TimeObject, true);
  // NaN fails every comparison, so without its own test it would never count as run out.
  if (time < 0 || std::isnan(time)) {
    SetActive(TimeObject, false);
    if (FailReason::instance != nullptr) FailReason::instance->TimeRanOut();
    GameObject* canvas = GameObject::Find("Canvas");
    if (GameController* controller = canvas ? canvas->GetComponent<GameController>() : nullptr) {
      controller->Time_Over();
    }
    return;
  }
  time -= Time::deltaTime();
  const int whole = static_cast<int>(std::trunc(time));
  // 125.4 seconds left becomes 125, then 2 and 5, shown as "02:05".
  minutes = whole / 60;
  seconds = whole % 60;
  // The empty-text test forces the first formatting even at 00:00, which equals the initial shown
  // values.
  if (shown_[0] == '\0' || minutes != shownMinutes_ || seconds != shownSeconds_) {
    std::snprintf(shown_, sizeof shown_, "%02d:%02d", minutes, seconds);
    shownMinutes_ = minutes;
    shownSeconds_ = seconds;
  }
  if (TimeText && TimeText->text != shown_) TimeText->text = shown_;
}

void Timemanager::Describe(ClassBuilder<Timemanager>& c) {
  c.TS_FIELDS(Timemanager, TimeText, TimeObject, isTime, time, minutes, seconds)
      .TS_STATIC_FIELDS(Timemanager, instance);
}

}  // namespace ts
