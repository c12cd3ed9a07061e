// How one route environment is lit: the sun's colour, strength and angle, the ambient light, the
// fog and the sky, and how far one sees through its air. It sits on the environment's root in the
// scene, so each place keeps its light in the scene data; the level controller applies the chosen
// environment's when the level starts.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Camera;
class Light;
class PlayerController;

class EnvironmentLighting : public Component {
 public:
  Light* sun = nullptr;
  glm::vec4 sunColor{1, 1, 1, 1};
  float sunIntensity = 1;
  glm::vec3 sunAngles{50, -30, 0};  // the sun's rotation: its height (x) and bearing (y), degrees
  glm::vec4 ambient{0.5f, 0.5f, 0.5f, 1};
  bool fog = true;
  glm::vec4 fogColor{0.7f, 0.8f, 0.9f, 1};
  std::string sky = "day";
  // The fog grows whole at the cameras' far clip: a shorter view thickens it. 0 keeps the views
  // as they are; a view already shorter (a low-memory phone's) stays so.
  float viewDistance = 0;
  std::vector<Camera*> cameras;
  // The drivers whose dry-weather sky this environment's is, so the sky after a shower is this
  // place's own and not a generic one.
  std::vector<PlayerController*> players;

  // Makes these the scene's light, fog and sky.
  void Apply();
  // Keeps the views short while the environment is on: a part that sets a camera's reach as the
  // level starts (the phone's memory rule) may come after Apply.
  void LateUpdate() override;

  static void Describe(ClassBuilder<EnvironmentLighting>& c);

 private:
  void ShortenViews();
};

}  // namespace ts
