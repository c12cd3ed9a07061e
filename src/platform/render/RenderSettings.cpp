#include "platform/render/RenderSettings.h"

#include "platform/core/Registry.h"

namespace ts {

std::string RenderSettings::skybox = "day";
glm::vec4 RenderSettings::ambientLight{0.5f, 0.5f, 0.5f, 1};
bool RenderSettings::fogEnabled = true;
glm::vec4 RenderSettings::fogTint{0.7f, 0.8f, 0.9f, 1};
glm::vec4 RenderSettings::rimLight{0, 0, 0, 1};

void RenderSettings::Awake() {
  skybox = sky;
  ambientLight = ambient;
  fogEnabled = fog;
  fogTint = fogColor;
  rimLight = rim;
}

void RenderSettings::Describe(ClassBuilder<RenderSettings>& c) {
  c.field(TS_NAMED(RenderSettings, sky))
      .field(TS_NAMED(RenderSettings, ambient))
      .field(TS_NAMED(RenderSettings, fog))
      .field(TS_NAMED(RenderSettings, fogColor))
      .field(TS_NAMED(RenderSettings, rim))
      .staticField(TS_NAMED(RenderSettings, skybox))
      .staticField(TS_NAMED(RenderSettings, ambientLight))
      .staticField(TS_NAMED(RenderSettings, fogEnabled))
      .staticField(TS_NAMED(RenderSettings, fogTint))
      .staticField(TS_NAMED(RenderSettings, rimLight));
}

}  // namespace ts
