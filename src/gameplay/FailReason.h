// Names on the failure panels why the level ended: the cause of the track volume the train ran
// into, or the countdown running out. Each panel keeps the first cause it was given in the
// level: the volume the train met first is the one that failed it.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Text;

class FailReason : public Component {
 public:
  Text* failReasonText = nullptr;      // on the failure panel
  Text* timeOverReasonText = nullptr;  // on the time-over panel
  std::string timeOverCause = "Time over";

  static FailReason* instance;

  void Awake() override;
  void OnDestroy() override;

  // The train ran into a failure volume: its FailCause, when it has one.
  void TrackFailed(GameObject* volume);
  void TimeRanOut();

  static void Describe(ClassBuilder<FailReason>& c);

 private:
  void Name(Text* label, const std::string& cause);
};

}  // namespace ts
