// One point a track spline passes through. Control points are the child objects of a spline's
// object, in child order. A point may be joined to control points of other splines (a junction,
// or the start of the next stretch), and carries per-point metadata as further components on its
// object.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Spline;

class SplineControlPoint : public Component {
 public:
  // Control points of other splines joined at this one, in the order the scene gives them.
  std::vector<SplineControlPoint*> connections;

  // The spline on the parent object, or null when the parent has none.
  Spline* spline() const;
  // Position among the spline's control points; -1 without a spline.
  int index() const;
  // Arc length in metres from the spline's start to this point.
  double distance() const;
  // World position.
  glm::vec3 position() const;

  // The metadata of type T on this point's object, or null; never adds one.
  template <class T>
  T* GetMetadata() const {
    return GetComponent<T>();
  }

  static void Describe(ClassBuilder<SplineControlPoint>& c);

 private:
  friend class Spline;
  // Builds the spline when it has not yet measured this point.
  void Measured() const;
  Spline* measuredBy_ = nullptr;
  int index_ = -1;
  double distance_ = 0;
};

}  // namespace ts
