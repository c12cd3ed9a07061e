// State that belongs to the running engine rather than to the program: pointer presses, the audio
// clip table, the list of sounding sources. It starts afresh whenever another engine runs, so no
// press or clip of one engine (one test) is ever seen by the next. The owning class also hands
// it to Registry's static resets (ClassBuilder::resetStatic), which catches a new engine made at
// the address of the old one.
#pragma once

#include "platform/core/Engine.h"

namespace ts {

template <class T>
class PerEngine {
 public:
  T& Get() {
    Engine* running = Engine::TryCurrent();
    if (running != owner_) {
      state_ = T{};
      owner_ = running;
    }
    return state_;
  }
  void Clear() {
    state_ = T{};
    owner_ = Engine::TryCurrent();
  }

 private:
  Engine* owner_ = nullptr;
  T state_{};
};

}  // namespace ts
