// A ball-shaped collider. A sphere stays round however its object is scaled: the largest scale
// of the object's axes stretches the radius.
#pragma once

#include "platform/core/Describe.h"
#include "platform/physics/Collider.h"

namespace ts {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // in the object's local space; its sign does not matter

  WorldShape worldShape() const override;

  static void Describe(ClassBuilder<SphereCollider>& c);
};

}  // namespace ts
