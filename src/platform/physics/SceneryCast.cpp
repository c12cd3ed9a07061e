#include "platform/physics/SceneryCast.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ts::SceneryCast {

namespace {
// Colliders skipped on the way (the caster's own train, vehicles) before giving up looking.
constexpr int kMostSkipped = 8;
// How far past a skipped collider's surface the next cast starts, inside it, so it is not met
// again.
constexpr float kSkipStep = 1e-3f;
}  // namespace

bool IsScenery(const Collider& collider, Transform* own) {
  if (collider.isTrigger || collider.attachedRigidbody() != nullptr) return false;
  return own == nullptr || collider.transform()->root() != own->root();
}

bool Next(glm::vec3& from, glm::vec3 to, Transform* own, RaycastHit& hit) {
  const glm::vec3 step = glm::normalize(to - from) * kSkipStep;
  for (int skipped = 0; skipped <= kMostSkipped; ++skipped) {
    if (!Physics::Linecast(from, to, hit, false)) return false;
    from = hit.point + step;
    if (IsScenery(*hit.collider, own)) return true;
  }
  return false;
}

bool Covered(glm::vec3 point, float height, Transform* own) {
  RaycastHit hit;
  return Next(point, point + glm::vec3(0, height, 0), own, hit);
}

}  // namespace ts::SceneryCast
