// The junction switch: metadata on the control point where a branch leaves the track. A car that
// reaches the point while UseJunction is set leaves onto the branch.
#pragma once

#include "platform/core/Describe.h"
#include "platform/spline/SplineMetadata.h"

namespace ts {

class MDJunctionControl : public SplineMetadata {
 public:
  bool UseJunction = false;

  void OnEnable() override;
  void OnDisable() override;

  void junctionActivate(bool value);
  void Toggle();
  // After 5 s of game time, UseJunction = not isActive.
  void deActive(bool isActive);

  static void Describe(ClassBuilder<MDJunctionControl>& c);

 private:
  Sequence DeActivateLater(bool isActive);
};

}  // namespace ts
