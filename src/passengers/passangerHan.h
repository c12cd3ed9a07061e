// The waiting passengers of one station, on its stop volume: the train hands passenger k its
// k-th boarding path when it stops here.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class WaypointMover;
class WaypointPath;

class passangerHan : public Component {
 public:
  std::vector<WaypointMover*> passengers;

  void Awake() override;
  void OnDestroy() override;

  static void Describe(ClassBuilder<passangerHan>& c);

 private:
  void Board(const std::vector<WaypointPath*>& paths);
};

}  // namespace ts
