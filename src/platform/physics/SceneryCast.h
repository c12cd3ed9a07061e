// Casts that see only standing scenery: colliders that are not triggers, are carried by no body,
// and are not part of the hierarchy the caster rides on (a camera's own train). Cameras keep in
// front of it and weather stops under it.
#pragma once

#include <glm/glm.hpp>

namespace ts {

class Collider;
class Transform;
struct RaycastHit;

namespace SceneryCast {

bool IsScenery(const Collider& collider, Transform* own);

// The next scenery on the line from `from` to `to`, passing over what is not; `from` moves on
// past each collider met.
bool Next(glm::vec3& from, glm::vec3 to, Transform* own, RaycastHit& hit);

// Whether scenery stands over `point` within `height` metres: a roof, a tunnel's rock, a bridge.
bool Covered(glm::vec3 point, float height, Transform* own);

}  // namespace SceneryCast
}  // namespace ts
