/*
 * Registers the cause text as a field for scene data.
 */
#include "gameplay/FailCause.h"

#include "platform/core/Registry.h"

namespace ts {

void FailCause::Describe(ClassBuilder<FailCause>& c) {
  c.TS_FIELDS(FailCause, cause);
}

}  // namespace ts
