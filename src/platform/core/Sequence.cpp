#include "platform/core/Sequence.h"

#include "platform/core/Time.h"

namespace ts {

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

// A sequence that was made but never started is simply dropped.
Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

WaitAwaiter Wait(double seconds) {
  return {{WakeCondition::Kind::GameTime, Time::time() + seconds}};
}

WaitAwaiter WaitRealtime(double seconds) {
  return {{WakeCondition::Kind::RealTime, Time::unscaledTime() + seconds}};
}

WaitAwaiter NextFrame() {
  return {{WakeCondition::Kind::NextFrame, 0}};
}

}  // namespace ts
