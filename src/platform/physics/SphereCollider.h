// A ball-shaped collider. A sphere stays round however its object is scaled: the largest scale
// of the object's axes stretches the radius.
#pragma once

#include "platform/core/Describe.h"
#include "platform/physics/Collider.h"

namespace ts {

class SphereCollider : public Collider {
 public:
  // In the object's local space; its sign does not matter.
  float radius() const { return radius_; }
  void SetRadius(float radius);

  WorldShape worldShape() const override;

  static void Describe(ClassBuilder<SphereCollider>& c);

 private:
  float radius_ = 0.5f;
};

}  // namespace ts
