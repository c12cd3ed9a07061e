// What a failure volume on the track tells the player when the train runs into it ("Wrong
// track" at a branch's buffer, "Overran the station" past the last platform). Scene data only:
// the train reads it when it enters the volume.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class FailCause : public Component {
 public:
  std::string cause;

  static void Describe(ClassBuilder<FailCause>& c);
};

}  // namespace ts
