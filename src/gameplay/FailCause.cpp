#include "gameplay/FailCause.h"

#include "platform/core/Registry.h"

namespace ts {

void FailCause::Describe(ClassBuilder<FailCause>& c) {
  c.field(TS_NAMED(FailCause, cause));
}

}  // namespace ts
