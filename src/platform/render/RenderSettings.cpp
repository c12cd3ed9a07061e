/*
 * Copies the component's scene values into the static ones when it wakes, so the last to wake
 * wins.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Registry.h"

namespace ts {

std::string RenderSettings::skybox = "day";
glm::vec4 RenderSettings::ambientLight{0.5f, 0.5f, 0.5f, 1};
bool RenderSettings::fogEnabled = true;
glm::vec4 RenderSettings::fogTint{0.7f, 0.8f, 0.9f, 1};
glm::vec4 RenderSettings::rimLight{0, 0, 0, 1};

void RenderSettings::Awake() {
  // Fields changed after this do not reach the values in force, and whatever was set there earlier
  // is overwritten.
  skybox = sky;
  ambientLight = ambient;
  fogEnabled = fog;
  fogTint = fogColor;
  rimLight = rim;
}

void RenderSettings::Describe(ClassBuilder<RenderSettings>& c) {
  c.TS_FIELDS(RenderSettings, sky, ambient, fog, fogColor, rim)
      .TS_STATIC_FIELDS(RenderSettings, skybox, ambientLight, fogEnabled, fogTint, rimLight);
}

}  // namespace ts
