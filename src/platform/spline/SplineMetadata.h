// Base of the data a game hangs on a spline control point (a junction's switch, a station stop):
// a component on the control point's object, found with SplineControlPoint::GetMetadata<T>().
// Game classes registered with ClassBuilder::inherit<SplineMetadata>() take its scene fields.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/spline/SplineControlPoint.h"

namespace ts {

class SplineMetadata : public Component {
 public:
  // The control point on the same object, or null when the object has none.
  SplineControlPoint* controlPoint() const { return GetComponent<SplineControlPoint>(); }

  static void Describe(ClassBuilder<SplineMetadata>& c);
};

}  // namespace ts
