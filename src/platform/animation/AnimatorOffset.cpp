/*
 * Moves an object between its rest position, taken in Awake, and an offset from it, following a
 * bool on the Animator found there.
 */
#include "platform/animation/AnimatorOffset.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ts {

void AnimatorOffset::Awake() {
  animator_ = GetComponentInParent<Animator>();
  rest_ = transform()->localPosition();
}

void AnimatorOffset::Update() {
  if (animator_ == nullptr) return;
  const float target = animator_->GetBool(parameter) ? 1.0f : 0.0f;
  const float step = seconds > 0 ? Time::deltaTime() / seconds : 1.0f;
  // min and max stop the glide at the target: with seconds at 0.6 and a 0.15 s frame the step is
  // 0.25, so about four updates cover the way.
  amount_ = target > amount_ ? std::min(target, amount_ + step) : std::max(target, amount_ - step);
  transform()->SetLocalPosition(rest_ + offset * amount_);
}

void AnimatorOffset::Describe(ClassBuilder<AnimatorOffset>& c) {
  c.TS_FIELDS(AnimatorOffset, parameter, offset, seconds);
}

}  // namespace ts
