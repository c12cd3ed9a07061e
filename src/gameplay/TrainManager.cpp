#include "gameplay/TrainManager.h"

#include <cmath>

#include "gameplay/TrainCarManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineController.h"
#include "platform/store/Prefs.h"
#include "state/StoredKeys.h"

namespace ts {

void TrainManager::Awake() {
  levelno = Prefs::GetInt(keys::levelno);
  posi = levelno >= 0 && levelno < static_cast<int>(Position.size()) ? Position[levelno] : 0.0f;
  Setup();
}

// The first set-up may run before every car has read its level and before the spline is built;
// once the spline is ready the cars are lined up again with everything in place.
void TrainManager::Start() {
  StartCoroutine(SetupWhenSplineReady());
}

Sequence TrainManager::SetupWhenSplineReady() {
  while (!SplineReady()) co_await NextFrame();
  Setup();
}

ts::Spline* TrainManager::LevelSpline() const {
  return levelno >= 0 && levelno < static_cast<int>(Spline.size()) ? Spline[levelno] : nullptr;
}

bool TrainManager::SplineReady() const {
  const ts::Spline* spline = LevelSpline();
  return spline != nullptr && spline->initialized();
}

void TrainManager::Setup() {
  cars = gameObject()->GetComponentsInChildren<TrainCarManager>();
  double p = posi - CarSize * 0.5;
  for (TrainCarManager* car : cars) {
    car->setup();
    car->SetPosition(p);
    p -= CarSize + CarGap;
  }
}

void TrainManager::LateUpdate() {
  CorrectSpacing();
}

void TrainManager::CorrectSpacing() {
  if (!SplineReady() || cars.size() < 2) return;
  const SplineController* front = cars.front()->FrontAxis;
  const SplineController* back = cars.back()->BackAxis;
  if (front == nullptr || back == nullptr || front->spline != back->spline) return;
  if (front->relativePosition() <= back->relativePosition()) return;
  for (size_t i = 1; i < cars.size(); ++i) {
    // Distances along two different splines do not compare: with the switch thrown under the
    // train, a car already on the branch would otherwise drag its neighbours along the main line.
    if (cars[i - 1]->Waggon->spline != cars[i]->Waggon->spline) continue;
    const double d = cars[i - 1]->Position() - cars[i]->Position() - CarSize;
    if (std::fabs(d - CarGap) >= Limit) cars[i]->SetPosition(cars[i]->Position() + (d - CarGap));
  }
}

void TrainManager::Describe(ClassBuilder<TrainManager>& c) {
  c.TS_FIELDS(TrainManager, Spline, Speed, Position, CarSize, AxisDistance, CarGap, Limit,
              startCams, posi, levelno);
}

}  // namespace ts
