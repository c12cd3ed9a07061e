/*
 * Expresses a place's light as factors over the light already in the scene, and writes fog, sky
 * and sun angle directly. Apply records its object in graded, and OnDisable clears the grade only
 * while that record still names the same object.
 */
#include "gameplay/EnvironmentLighting.h"

#include "gameplay/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/ColorGrade.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace ts {

EnvironmentLighting* EnvironmentLighting::graded = nullptr;

namespace {

// What `light` must be multiplied by to show as `wanted`, channel by channel; a channel the light
// has none of cannot be graded and is left.
glm::vec4 TintToward(glm::vec4 wanted, glm::vec4 light) {
  glm::vec4 tint(1);
  // Alpha keeps its factor of 1. A wanted 0.5 over a light of 0.25 gives 2.
  for (int c = 0; c < 3; ++c) {
    if (light[c] > 0) tint[c] = wanted[c] / light[c];
  }
  return tint;
}

}  // namespace

void EnvironmentLighting::Apply() {
  // Clearing comes first because a missing sun, or one without intensity, leaves its factors
  // unwritten below.
  ColorGrade::Clear();
  if (sun != nullptr) {
    ColorGrade::sunTint = TintToward(sunColor, sun->color);
    if (sun->intensity > 0) ColorGrade::sunScale = sunIntensity / sun->intensity;
    sun->gameObject()->transform()->SetEulerAngles(sunAngles);
  }
  ColorGrade::ambientTint = TintToward(ambient, RenderSettings::ambientLight);
  ColorGrade::viewDistance = viewDistance;
  graded = this;
  RenderSettings::fogEnabled = fog;
  RenderSettings::fogTint = fogColor;
  RenderSettings::skybox = sky;
  for (PlayerController* player : players) {
    if (player != nullptr) player->sunnysky = sky;
  }
}

void EnvironmentLighting::OnDisable() {
  if (graded != this) return;
  ColorGrade::Clear();
  graded = nullptr;
}

void EnvironmentLighting::Describe(ClassBuilder<EnvironmentLighting>& c) {
  c.TS_FIELDS(EnvironmentLighting, sun, sunColor, sunIntensity, sunAngles, ambient, fog, fogColor,
              sky, players, viewDistance)
      .TS_STATIC_FIELDS(EnvironmentLighting, graded)
      .TS_OPS(EnvironmentLighting, Apply);
}

}  // namespace ts
