/*
 * Copies the look set on a component into shared static values when it wakes, so the last one to
 * wake decides all four.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Registry.h"

namespace ts {

// These repeat the defaults of the component's own fields in the header; change both together.
std::string RenderSettings::skybox = "day";
glm::vec4 RenderSettings::ambientLight{0.5f, 0.5f, 0.5f, 1};
bool RenderSettings::fogEnabled = true;
glm::vec4 RenderSettings::fogTint{0.7f, 0.8f, 0.9f, 1};

// Changing the fields after this copy does not alter the values in force.
void RenderSettings::Awake() {
  skybox = sky;
  ambientLight = ambient;
  fogEnabled = fog;
  fogTint = fogColor;
}

void RenderSettings::Describe(ClassBuilder<RenderSettings>& c) {
  c.field(TS_NAMED(RenderSettings, sky))
      .field(TS_NAMED(RenderSettings, ambient))
      .field(TS_NAMED(RenderSettings, fog))
      .field(TS_NAMED(RenderSettings, fogColor))
      .staticField(TS_NAMED(RenderSettings, skybox))
      .staticField(TS_NAMED(RenderSettings, ambientLight))
      .staticField(TS_NAMED(RenderSettings, fogEnabled))
      .staticField(TS_NAMED(RenderSettings, fogTint));
}

}  // namespace ts
