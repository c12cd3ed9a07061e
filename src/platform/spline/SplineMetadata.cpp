#include "platform/spline/SplineMetadata.h"

#include "platform/core/Registry.h"

namespace ts {

// Nothing of its own in the scene yet; registered so game metadata classes can build on it.
void SplineMetadata::Describe(ClassBuilder<SplineMetadata>&) {}

}  // namespace ts
