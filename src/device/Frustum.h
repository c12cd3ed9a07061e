// What a camera can see: the six planes of its view volume, for skipping what lies outside it
// before anything is sent to the GPU. The far plane is the camera's far clip, so whatever is in
// the fog's last stretch still draws.
#pragma once

#include <array>
#include <glm/glm.hpp>

namespace ts {

class Frustum {
 public:
  // From a projection times view matrix (GL clip space: -w..w on every axis).
  explicit Frustum(const glm::mat4& viewProjection);

  // A sphere of `radius` round `centre` is at least partly inside.
  bool Sees(glm::vec3 centre, float radius) const;
  // The box from `low` to `high`, along the world's axes, is at least partly inside; wholly.
  bool Sees(glm::vec3 low, glm::vec3 high) const;
  bool Holds(glm::vec3 low, glm::vec3 high) const;
  // The bounding sphere of a unit solid placed by `model` (any of the shapes, capsule included),
  // grown by `margin`.
  bool Sees(const glm::mat4& model, float margin = 0) const;

 private:
  std::array<glm::vec4, 6> planes_;  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace ts
