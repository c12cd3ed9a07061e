// The directional light's shadows: a depth picture of the solids near the camera as the sun
// sees them, which the lit pass compares each pixel against. Made on first use, so a preset
// without shadows never pays for it.
//
// What stands still is drawn into a picture of its own, kept while the sun and the square it
// covers stay where they are; a frame with moving casters copies it and draws only those on top.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "device/ShaderProgram.h"

namespace ts {

class ShadowMap {
 public:
  // The picture covers a square at least this many metres each side of the point the camera
  // looks at; shadows further off fade into the fog or do not show.
  static constexpr float kReach = 60;
  // The square follows that point in steps of this many metres across the sun's view, so the
  // picture of what stands still is kept until the camera has gone a step; it reaches half a
  // step further each way than kReach, so nothing within kReach ever falls outside it.
  static constexpr float kStep = 7.5f;
  // Texels along each side of the depth picture: as many as keep a texel 120/1024 m wide, which
  // half a step is a whole number of, so the texels lie in the world where a square of kReach
  // drawn anew each frame would put them.
  static constexpr int kSize = 1088;

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // How the sun shining along `lightDirection` sees the ground round `focus`: an orthographic
  // view that stays the same while `focus` moves within a step, and whose texels stay put in
  // the world, so edges do not crawl.
  static glm::mat4 LightViewProjection(glm::vec3 lightDirection, glm::vec3 focus);

  // Whether the picture of the still casters must be drawn anew for `lightViewProjection` and
  // the still casters' `revision` (DrawList::stillRevision).
  bool StillOutdated(const glm::mat4& lightViewProjection, unsigned long long revision) const;
  // Binds the still casters' picture as the target, clears it and readies the depth program for
  // `lightViewProjection`; solids drawn until End go into it, and it is kept for that view and
  // `revision`. False if it cannot be made.
  bool BeginStill(const glm::mat4& lightViewProjection, unsigned long long revision,
                  std::string& error);
  // This frame's picture: the still casters' copied, readied for the moving casters drawn until
  // End. Call after a picture of the still casters was made.
  void BeginMoving();
  void End();
  // A frame with no moving casters compares against the still casters' picture itself.
  void UseStill() { movingDrawn_ = false; }

  // The texture of this frame's picture, for the lit pass to compare against.
  unsigned texture() const { return movingDrawn_ ? moving_.texture : still_.texture; }
  // How many times each picture was drawn, for seeing how often the still one is kept.
  long stillDraws() const { return stillDraws_; }
  long movingDraws() const { return movingDraws_; }

 private:
  struct Target {
    unsigned framebuffer = 0, texture = 0;
  };
  bool Create(std::string& error);
  static bool CreateTarget(Target& target);
  void Bind(const Target& target, const glm::mat4& lightViewProjection);

  ShaderProgram depth_;
  Target still_, moving_;
  bool failed_ = false;
  glm::mat4 stillView_{0.0f};
  unsigned long long stillRevision_ = 0;
  bool stillMade_ = false, movingDrawn_ = false;
  long stillDraws_ = 0, movingDraws_ = 0;
};

}  // namespace ts
