// The road lights of a level crossing: a trigger volume along the railway around the crossing.
// While any car of the train is inside it, every road head shows stop; once the last car has
// left, they show go. Road vehicles check a head at their stop line as at any traffic light.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class CrossingLights : public Component {
 public:
  std::vector<GameObject*> heads;

  void Awake() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
  void OnDisable() override;

  static void Describe(ClassBuilder<CrossingLights>& c);

 private:
  void Show(int lamp);

  int inside_ = 0;  // cars of the train in the volume now
};

}  // namespace ts
