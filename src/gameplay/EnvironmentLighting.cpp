/*
 * Copies one environment's settings into the sun, the global render settings and the listed
 * players, then caps the cameras' view distance. Apply does this once when called, and LateUpdate
 * repeats only the cap.
 */
#include "gameplay/EnvironmentLighting.h"

#include <algorithm>

#include "gameplay/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace ts {

void EnvironmentLighting::Apply() {
  if (sun != nullptr) {
    sun->color = sunColor;
    sun->intensity = sunIntensity;
    sun->gameObject()->transform()->SetEulerAngles(sunAngles);
  }
  // These settings are global, so the environment applied last decides them for the whole scene.
  RenderSettings::ambientLight = ambient;
  RenderSettings::fogEnabled = fog;
  RenderSettings::fogTint = fogColor;
  RenderSettings::skybox = sky;
  for (PlayerController* player : players) {
    // The player keeps the sky's name, not a live link, so a later change of sky needs another
    // Apply.
    if (player != nullptr) player->sunnysky = sky;
  }
  ShortenViews();
}

void EnvironmentLighting::LateUpdate() {
  ShortenViews();
}

void EnvironmentLighting::ShortenViews() {
  if (viewDistance <= 0) return;
  for (Camera* camera : cameras) {
    // Only ever shortens: with a view distance of 300, a far clip of 1000 becomes 300 and one of
    // 200 stays, so repeating it every frame changes nothing further.
    if (camera != nullptr) camera->farClipPlane = std::min(camera->farClipPlane, viewDistance);
  }
}

void EnvironmentLighting::Describe(ClassBuilder<EnvironmentLighting>& c) {
  c.field(TS_NAMED(EnvironmentLighting, sun))
      .field(TS_NAMED(EnvironmentLighting, sunColor))
      .field(TS_NAMED(EnvironmentLighting, sunIntensity))
      .field(TS_NAMED(EnvironmentLighting, sunAngles))
      .field(TS_NAMED(EnvironmentLighting, ambient))
      .field(TS_NAMED(EnvironmentLighting, fog))
      .field(TS_NAMED(EnvironmentLighting, fogColor))
      .field(TS_NAMED(EnvironmentLighting, sky))
      .field(TS_NAMED(EnvironmentLighting, players))
      .field(TS_NAMED(EnvironmentLighting, viewDistance))
      .field(TS_NAMED(EnvironmentLighting, cameras))
      .op(TS_NAMED(EnvironmentLighting, Apply));
}

}  // namespace ts
