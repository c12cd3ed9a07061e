#include "traffic/DetectPlayerAhead.h"

#include <cstdio>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/motion/NavWaypointMover.h"
#include "platform/motion/NavigationAgent.h"
#include "platform/physics/Collider.h"

namespace ts {

void DetectPlayerAhead::Awake() {
  if (const auto* agent = GetComponent<NavigationAgent>()) prevspeed = agent->speed;
}

// Asked most frames, so the mover is looked up once it exists; a component goes only with its
// object, so the pointer lives as long as this one does.
void DetectPlayerAhead::SetTravelSpeed(float speed) {
  if (mover_ == nullptr) mover_ = GetComponent<NavWaypointMover>();
  if (mover_ != nullptr) mover_->ChangeSpeed(speed);
}

// Probes turned alike (to the bit) under the same parent face the same way, to the bit: the
// forward of one serves the others.
bool DetectPlayerAhead::FacesAlike(const Transform* a, const Transform* b) {
  const glm::quat ta = a->localRotation(), tb = b->localRotation();
  return a->parent() == b->parent() && std::memcmp(&ta, &tb, sizeof ta) == 0;
}

void DetectPlayerAhead::Update() {
  // A stop is always let go the very next frame, whatever the rays see then.
  if (playerdetected) {
    playerdetected = false;
    const auto* agent = GetComponent<NavigationAgent>();
    // Every other frame while the train crosses ahead, so formatted on the stack: "%f" is how
    // std::to_string shows a float.
    char speedText[32];
    std::snprintf(speedText, sizeof speedText, "%f",
                  static_cast<double>(agent ? agent->currentSpeed() : 0.0f));
    Log::Debug("speeeeed : ", speedText);
    SetTravelSpeed(prevspeed);
    return;
  }
  Physics::Ray rays[3];
  int count = 0;
  const Transform* facing = nullptr;  // the probe whose forward the last ray took
  for (const GameObject* probe : {center, left, right}) {
    if (probe == nullptr) continue;
    const Transform* from = probe->transform();
    Physics::Ray& ray = rays[count++];
    ray.direction =
        facing != nullptr && FacesAlike(from, facing) ? rays[count - 2].direction : from->forward();
    facing = from;
    ray.origin = from->position();
  }
  if (count == 0) return;
  // Only the first ray that meets anything counts.
  if (Physics::RaycastFirst(rays, count, hit, 10.0f) < 0) return;
  if (hit.collider->gameObject()->CompareTag("Player")) {
    playerdetected = true;
    SetTravelSpeed(0);
  } else {
    SetTravelSpeed(prevspeed);
  }
}

void DetectPlayerAhead::Describe(ClassBuilder<DetectPlayerAhead>& c) {
  c.TS_FIELDS(DetectPlayerAhead, left, right, center);
}

}  // namespace ts
