#include "device/Frustum.h"

#include <cmath>

namespace ts {

Frustum::Frustum(const glm::mat4& m) {
  // Each plane is the fourth row of the matrix plus or minus one of the others.
  const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                            {m[0][1], m[1][1], m[2][1], m[3][1]},
                            {m[0][2], m[1][2], m[2][2], m[3][2]},
                            {m[0][3], m[1][3], m[2][3], m[3][3]}};
  for (int axis = 0; axis < 3; ++axis) {
    planes_[axis * 2] = row[3] + row[axis];
    planes_[axis * 2 + 1] = row[3] - row[axis];
  }
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::Sees(glm::vec3 centre, float radius) const {
  for (const glm::vec4& p : planes_) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

// A box is on a plane's inner side when its corner furthest inward is; wholly when its corner
// furthest outward is.
bool Frustum::Sees(glm::vec3 low, glm::vec3 high) const {
  for (const glm::vec4& p : planes_) {
    const glm::vec3 inward = glm::mix(low, high, glm::step(glm::vec3(0.0f), glm::vec3(p)));
    if (glm::dot(glm::vec3(p), inward) + p.w < 0) return false;
  }
  return true;
}

bool Frustum::Holds(glm::vec3 low, glm::vec3 high) const {
  for (const glm::vec4& p : planes_) {
    const glm::vec3 outward = glm::mix(high, low, glm::step(glm::vec3(0.0f), glm::vec3(p)));
    if (glm::dot(glm::vec3(p), outward) + p.w < 0) return false;
  }
  return true;
}

bool Frustum::Sees(const glm::mat4& model, float margin) const {
  // A unit solid reaches at most one unit along each of its axes (the capsule's height).
  const float radius = std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) +
                                 glm::dot(glm::vec3(model[1]), glm::vec3(model[1])) +
                                 glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
  return Sees(glm::vec3(model[3]), radius + margin);
}

}  // namespace ts
