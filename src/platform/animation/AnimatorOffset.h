// A simple animation driven by an animator parameter: while the parameter of the nearest Animator
// above it is true, the object glides to its rest position plus `offset`; when it turns false, it
// glides back. Sliding doors open this way when the train's door animator sets "dooropen".
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Animator;

class AnimatorOffset : public Component {
 public:
  std::string parameter = "dooropen";
  glm::vec3 offset{0, 0, 1};  // local units
  float seconds = 0.6f;       // time to glide the whole way

  void Awake() override;
  void Update() override;

  // How far open it is: 0 at rest, 1 at the offset.
  float amount() const { return amount_; }

  static void Describe(ClassBuilder<AnimatorOffset>& c);

 private:
  Animator* animator_ = nullptr;
  glm::vec3 rest_{0};
  float amount_ = 0;
};

}  // namespace ts
