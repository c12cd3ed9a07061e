#include "platform/render/Light.h"

#include "platform/core/Registry.h"

namespace ts {

void Light::Describe(ClassBuilder<Light>& c) {
  c.field("type", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity);
}

}  // namespace ts
