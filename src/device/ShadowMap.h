// The directional light's shadows: a depth picture of the solids near the camera as the sun
// sees them, which the lit pass compares each pixel against. Made on first use, so a preset
// without shadows never pays for it.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "device/ShaderProgram.h"

namespace ts {

class ShadowMap {
 public:
  // Texels along each side of the depth picture.
  static constexpr int kSize = 1024;
  // The picture covers a square this many metres each side of the point the camera looks at;
  // shadows further off fade into the fog or do not show.
  static constexpr float kReach = 60;

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // How the sun shining along `lightDirection` sees the ground round `focus`: an orthographic
  // view whose texels stay put in the world while the camera moves, so edges do not crawl.
  static glm::mat4 LightViewProjection(glm::vec3 lightDirection, glm::vec3 focus);

  // Binds the depth picture as the target, clears it and readies the depth program for
  // `lightViewProjection`; solids drawn until End go into it. False if it cannot be made.
  bool Begin(const glm::mat4& lightViewProjection, std::string& error);
  void End();

  // The texture of the last picture, for the lit pass to compare against.
  unsigned texture() const { return texture_; }

 private:
  bool Create(std::string& error);

  ShaderProgram depth_;
  unsigned framebuffer_ = 0, texture_ = 0;
  bool failed_ = false;
};

}  // namespace ts
