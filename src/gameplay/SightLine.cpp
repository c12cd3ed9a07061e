#include "gameplay/SightLine.h"

#include <algorithm>

#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SceneryCast.h"

namespace ts::SightLine {

namespace {
// Close enough to the marker, in metres, to take it again; the easing out never quite arrives.
constexpr float kSettled = 0.01f;
// Closer than this to the point checked, the search for scenery around it is over.
constexpr float kNear = 1e-3f;

// The distance along the line of sight the camera may go out to: up to `length` when nothing is
// in the way, else short of the first scenery met by kClearance from its surface.
float FreeReach(Transform* own, glm::vec3 look, glm::vec3 direction, float length) {
  glm::vec3 from = look;
  RaycastHit hit;
  if (!SceneryCast::Next(from, look + direction * length, own, hit)) return length;
  // A surface met at a glancing angle needs more of the line to keep the same clearance.
  const float facing = std::max(-glm::dot(direction, hit.normal), 0.1f);
  return std::max(0.0f, glm::distance(look, hit.point) - kClearance / facing);
}

// Whether `point` lies inside scenery that the line from `look` to it enters: seen back from the
// point, such a collider is not met, as the ray starts inside it.
bool InsideScenery(Transform* own, glm::vec3 look, glm::vec3 point) {
  glm::vec3 from = look;
  RaycastHit hit;
  RaycastHit back;
  while (glm::distance(from, point) > kNear && SceneryCast::Next(from, point, own, hit)) {
    if (!Physics::Raycast(*hit.collider, point, look - point, back, glm::distance(look, point))) {
      return true;
    }
  }
  return false;
}
}  // namespace

// The camera eases in when scenery comes between (at four times the given pace, so the view is
// soon clear again) and out when it has gone. Where easing in would leave it inside the rock it
// goes in front of it at once: the line of sight can sweep across a wall's end at a tunnel's mouth,
// and a view from inside a solid is worse than a jump.
float Keep(Transform& camera, glm::vec3 look, float reach, float pace) {
  const glm::vec3 arm = camera.position() - look;
  const float length = glm::length(arm);
  if (length <= 0.0f) return reach;
  const glm::vec3 direction = arm / length;
  const float free = FreeReach(&camera, look, direction, length);
  const float from = std::min(reach, length);
  if (free < from) {
    const float eased = Mathf::Lerp(from, free, std::min(1.0f, 4.0f * pace));
    reach = InsideScenery(&camera, look, look + direction * eased) ? free : eased;
  } else if (from < length) {
    reach = Mathf::Lerp(from, free, std::min(1.0f, pace));
  }
  if (reach >= length - kSettled) return kClearReach;
  camera.SetPosition(look + direction * reach);
  return reach;
}

}  // namespace ts::SightLine
