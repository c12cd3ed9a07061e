// The lit program the solids are drawn with, in one variant per surface pattern, shadow setting
// and edge light. Software GL runs every branch of a shader for every pixel, so a plain solid
// must not pay for the patterns, the shadow lookup or an edge light of nothing: each variant
// holds only what it draws. The plain,
// unshadowed variant is built at once (its errors show at start); the others on first use.
//
// Lighting is worked out per vertex (our solids are flat-faced, so a face's diffuse light is the
// same at every corner), and so is where a pixel's shadow is looked up (the sun's view is a
// parallel projection, linear across a face); the lookup itself, the patterns and the fog stay
// per pixel. A pixel blends only what its variant reads: software GL pays for each value.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "device/ShaderProgram.h"
#include "device/ShapeInstance.h"

namespace ts {

// What every variant needs to know about the frame.
struct SolidLighting {
  glm::mat4 viewProjection{1.0f};
  glm::mat4 shadowMatrix{1.0f};
  glm::vec3 lightDirection{0, -1, 0};
  glm::vec3 lightColor{0.0f};
  glm::vec3 ambient{0.0f};
  glm::vec3 eye{0.0f};
  glm::vec3 fogColor{0.0f};
  glm::vec3 rim{0.0f};  // edge light, added whatever the albedo
  glm::vec2 fogRange{250, 1000};
  bool fog = false;
  bool night = false;  // windows light up
};

class SolidShader {
 public:
  // The texture unit the shadow map is bound to while shadowed variants draw.
  static constexpr int kShadowUnit = 1;
  // Metres out along a pixel's normal where its shadow is looked up, so a lit face never finds
  // itself in front of itself.
  static constexpr float kShadowLookupOffset = 0.12f;

  // Needs the window's GL context; false with the reason in `error`.
  bool Build(std::string& error);
  // Makes the variant for `surface` current with `lighting`; a variant that does not build is
  // reported once and drawn plain.
  void Use(Surface surface, bool shadows, const SolidLighting& lighting);

  // What a variant adds to the plain lit colour, as bits.
  static constexpr int kShadows = 1, kRim = 2, kFeatureSets = 4;

 private:
  ShaderProgram* Variant(Surface surface, int features);

  // Indexed by surface, then by the features' bits.
  std::array<std::array<std::unique_ptr<ShaderProgram>, kFeatureSets>, kSurfaceCount> variants_;
  std::array<std::array<bool, kFeatureSets>, kSurfaceCount> failed_{};
};

}  // namespace ts
