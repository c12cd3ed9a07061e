#include "gameplay/TransmissionLever.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Slider.h"

namespace ts {

void TransmissionLever::Start() {
  manual = Prefs::GetInt("transmission", 1) == kManual;
  if (notchMarks) notchMarks->SetActive(manual);
  if (lever == nullptr) return;
  lever->notches = manual ? notches : 0;
  lever->SetValue(lever->value());  // into the nearest notch
}

void TransmissionLever::OnEnable() {
  if (lever) lever->onValueChanged.Add(this, [this](float value) { Notched(value); });
}

void TransmissionLever::OnDisable() {
  if (lever) lever->onValueChanged.Remove(this);
}

void TransmissionLever::Notched(float) {
  // The lever reports only changes, and in gear every change is a new notch.
  if (!manual || click == nullptr || Prefs::GetInt("sounds") == 1) return;
  click->PlayOneShot(click->clip);
}

void TransmissionLever::Describe(ClassBuilder<TransmissionLever>& c) {
  c.TS_FIELDS(TransmissionLever, lever, notchMarks, click, notches, manual);
}

}  // namespace ts
