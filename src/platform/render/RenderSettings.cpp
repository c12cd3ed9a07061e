#include "platform/render/RenderSettings.h"

#include "platform/core/Registry.h"

namespace ts {

std::string RenderSettings::skybox = "day";
glm::vec4 RenderSettings::ambientLight{0.5f, 0.5f, 0.5f, 1};
bool RenderSettings::fogEnabled = true;
glm::vec4 RenderSettings::fogTint{0.7f, 0.8f, 0.9f, 1};

void RenderSettings::Awake() {
  skybox = sky;
  ambientLight = ambient;
  fogEnabled = fog;
  fogTint = fogColor;
}

void RenderSettings::Describe(ClassBuilder<RenderSettings>& c) {
  c.field("sky", &RenderSettings::sky)
      .field("ambient", &RenderSettings::ambient)
      .field("fog", &RenderSettings::fog)
      .field("fogColor", &RenderSettings::fogColor)
      .staticField("skybox", &RenderSettings::skybox)
      .staticField("ambientLight", &RenderSettings::ambientLight)
      .staticField("fogEnabled", &RenderSettings::fogEnabled)
      .staticField("fogTint", &RenderSettings::fogTint);
}

}  // namespace ts
