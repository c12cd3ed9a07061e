// A box-shaped collider: the cars of a train, the trigger volumes along the track. The box turns
// with its object and is stretched by the object's scale.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Describe.h"
#include "platform/physics/Collider.h"

namespace ts {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};  // edge lengths in the object's local space; their sign does not matter

  WorldShape worldShape() const override;

  static void Describe(ClassBuilder<BoxCollider>& c);
};

}  // namespace ts
