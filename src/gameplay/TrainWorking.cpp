#include "gameplay/TrainWorking.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "gameplay/GameCompleteScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/spline/SplineController.h"

namespace ts {

void TrainWorking::Start() {
  splineSpeed = GetComponent<SplineController>();
}

void TrainWorking::OnTriggerStay(Collider* other) {
  GameObject* volume = other->gameObject();
  const float speed = splineSpeed ? splineSpeed->speed : 0.0f;
  Log::Debug("trigger stay with : ", volume->tag());
  // Written every fixed step in a volume, so formatted on the stack, and again only when the speed
  // changes (to the bit: -0 shows as "-0"): "%g" is how a stream shows a float by default.
  if (loggedSpeedText_[0] == '\0' || std::memcmp(&speed, &loggedSpeed_, sizeof speed) != 0) {
    std::snprintf(loggedSpeedText_, sizeof loggedSpeedText_, "%g", static_cast<double>(speed));
    loggedSpeed_ = speed;
  }
  Log::Debug("Speed : ", loggedSpeedText_);
  // Truncated toward zero: any speed below 1 in magnitude counts as standing.
  if (!volume->CompareTag("parking") || std::trunc(speed) != 0) return;
  GameObject::Destroy(volume);
  if (gameCond) gameCond->LevelComplete();
  Log::Write("LevelComplete");
}

void TrainWorking::OnTriggerExit(Collider* other) {
  if (other->gameObject()->CompareTag("parking") && gameCond) gameCond->LevelFail();
}

void TrainWorking::Describe(ClassBuilder<TrainWorking>& c) {
  c.TS_FIELDS(TrainWorking, gameCond, splineSpeed);
}

}  // namespace ts
