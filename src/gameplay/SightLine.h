// How an outside camera keeps in front of scenery between the point it looks at and where it
// would stand (the rock at a tunnel's mouth, its walls inside): it moves in along its line of
// sight, and eases back out once the view is clear. The chase and the orbit views share it.
#pragma once

#include <glm/glm.hpp>
#include <limits>

namespace ts {

class Transform;

namespace SightLine {

// The reach of a camera whose view is clear: it stands where it was put.
constexpr float kClearReach = std::numeric_limits<float>::infinity();
// The least distance kept from a surface in the way, so the near plane does not cut into it.
constexpr float kClearance = 0.6f;

// Moves `camera`, just put where it would stand, in towards `look` as far as the scenery needs.
// `reach` is how far out it stood last frame (kClearReach when clear) and `pace` the fraction of
// the way it eases this frame; returns the reach to keep for the next.
float Keep(Transform& camera, glm::vec3 look, float reach, float pace);

}  // namespace SightLine
}  // namespace ts
