#include "traffic/DetectPlayerAhead.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NavWaypointMover.h"
#include "platform/NavigationAgent.h"
#include "platform/Transform.h"

namespace ts {

void DetectPlayerAhead::Awake() {
  if (const auto* agent = GetComponent<NavigationAgent>()) prevspeed = agent->speed;
}

void DetectPlayerAhead::SetTravelSpeed(float speed) {
  if (auto* mover = GetComponent<NavWaypointMover>()) mover->ChangeSpeed(speed);
}

void DetectPlayerAhead::Update() {
  // A stop is always let go the very next frame, whatever the rays see then.
  if (playerdetected) {
    playerdetected = false;
    const auto* agent = GetComponent<NavigationAgent>();
    Log::Write("speeeeed : " + std::to_string(agent ? agent->currentSpeed() : 0.0f));
    SetTravelSpeed(prevspeed);
    return;
  }
  for (const GameObject* probe : {center, left, right}) {
    if (probe == nullptr) continue;
    const Transform* from = probe->transform();
    if (!Physics::Raycast(from->position(), from->forward(), hit, 10.0f)) continue;
    if (hit.collider->gameObject()->CompareTag("Player")) {
      playerdetected = true;
      SetTravelSpeed(0);
    } else {
      SetTravelSpeed(prevspeed);
    }
    return;
  }
}

void DetectPlayerAhead::Describe(ClassBuilder<DetectPlayerAhead>& c) {
  c.field("left", &DetectPlayerAhead::left)
      .field("right", &DetectPlayerAhead::right)
      .field("center", &DetectPlayerAhead::center);
}

}  // namespace ts
