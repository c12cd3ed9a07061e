/*
 * Writes the reason for a failure into its panel's label. TrackFailed and TimeRanOut pick the
 * label and the text, and Name writes only where the label is still empty.
 */
#include "gameplay/FailReason.h"

#include "gameplay/FailCause.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace ts {

FailReason* FailReason::instance = nullptr;

void FailReason::Awake() {
  instance = this;
}

void FailReason::OnDestroy() {
  // Another object may have registered since, and its entry must outlive this one.
  if (instance == this) instance = nullptr;
}

void FailReason::TrackFailed(GameObject* volume) {
  const FailCause* cause = volume != nullptr ? volume->GetComponent<FailCause>() : nullptr;
  if (cause != nullptr) Name(failReasonText, cause->cause);
}

void FailReason::TimeRanOut() {
  Name(timeOverReasonText, timeOverCause);
}

void FailReason::Name(Text* label, const std::string& cause) {
  if (label != nullptr && label->text.empty()) label->text = cause;
}

void FailReason::Describe(ClassBuilder<FailReason>& c) {
  c.TS_FIELDS(FailReason, failReasonText, timeOverReasonText, timeOverCause)
      .TS_STATIC_FIELDS(FailReason, instance);
}

}  // namespace ts
