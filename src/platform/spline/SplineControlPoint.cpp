#include "platform/spline/SplineControlPoint.h"

#include "platform/core/Registry.h"
#include "platform/spline/Spline.h"

namespace ts {

Spline* SplineControlPoint::spline() const {
  GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
  return parent ? parent->GetComponent<Spline>() : nullptr;
}

// Index and distance are the spline's to work out; asking for them builds it if need be. Once
// measured they are asked for every frame, so the spline is not looked up again.
void SplineControlPoint::Measured() const {
  if (measuredBy_ != nullptr) return;
  if (Spline* s = spline()) s->Build();
}

int SplineControlPoint::index() const {
  Measured();
  return index_;
}

double SplineControlPoint::distance() const {
  Measured();
  return distance_;
}

glm::vec3 SplineControlPoint::position() const {
  return transform()->position();
}

void SplineControlPoint::Describe(ClassBuilder<SplineControlPoint>& c) {
  c.TS_FIELDS(SplineControlPoint, connections);
}

}  // namespace ts
