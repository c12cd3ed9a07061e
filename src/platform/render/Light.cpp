#include "platform/render/Light.h"

#include "platform/core/Registry.h"

namespace ts {

void Light::Describe(ClassBuilder<Light>& c) {
  c.field(TS_NAMED(Light, type)).field(TS_NAMED(Light, color)).field(TS_NAMED(Light, intensity));
}

}  // namespace ts
