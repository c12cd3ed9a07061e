// How one route environment is lit: the sun's colour, strength and angle, the ambient light, the
// fog and the sky, and how far one sees through its air. It sits on the environment's root in the
// scene, so each place keeps its light in the scene data; the level controller applies the chosen
// environment's when the level starts.
//
// The sun's colour and strength, the ambient light and the view's reach reach the picture as a
// grade (ColorGrade) over what the level set in the light, the render settings and the cameras,
// which keep their values: the village's white sun and full ambient light, a phone's far clip.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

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
  // The fog grows whole where the view ends: a shorter view thickens it. 0 keeps the views as
  // the cameras have them; a view already shorter (a low-memory phone's) stays so.
  float viewDistance = 0;
  // The drivers whose dry-weather sky this environment's is, so the sky after a shower is this
  // place's own and not a generic one.
  std::vector<PlayerController*> players;

  // Makes these the scene's look: its fog and sky, the sun's angle, and the grade that turns the
  // light in force into this place's.
  void Apply();
  // The grade goes with the place (a level left, the scene unloaded).
  void OnDisable() override;

  // The place whose grade is in force: a level's restart loads the next scene's before it drops
  // the last one's, whose leaving must not clear the new grade.
  static EnvironmentLighting* graded;

  static void Describe(ClassBuilder<EnvironmentLighting>& c);
};

}  // namespace ts
