// A box-shaped collider: the cars of a train, the trigger volumes along the track. The box turns
// with its object and is stretched by the object's scale.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Describe.h"
#include "platform/physics/Collider.h"

namespace ts {

class BoxCollider : public Collider {
 public:
  // Edge lengths in the object's local space; their sign does not matter.
  glm::vec3 size() const { return size_; }
  void SetSize(glm::vec3 edges);

  WorldShape worldShape() const override;

  static void Describe(ClassBuilder<BoxCollider>& c);

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace ts
