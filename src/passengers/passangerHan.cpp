#include "passengers/passangerHan.h"

#include "gameplay/PlayerController.h"
#include "platform/core/Registry.h"
#include "platform/motion/WaypointMover.h"

namespace ts {

// Subscribed for the station's whole life, not only while enabled: the train hands out its paths
// to whichever station it stops at.
void passangerHan::Awake() {
  PlayerController::boarding.Add(this, [this](GameObject* volume, const auto& paths) {
    if (volume == gameObject()) Board(paths);
  });
}

void passangerHan::OnDestroy() {
  PlayerController::boarding.Remove(this);
}

// Passenger k of the station gets the train's k-th boarding path.
void passangerHan::Board(const std::vector<WaypointPath*>& paths) {
  for (size_t k = 0; k < passengers.size() && k < paths.size(); ++k) {
    if (passengers[k] != nullptr) passengers[k]->path = paths[k];
  }
}

void passangerHan::Describe(ClassBuilder<passangerHan>& c) {
  c.TS_FIELDS(passangerHan, passengers);
}

}  // namespace ts
