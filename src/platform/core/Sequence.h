// Timed sequences: C++20 coroutines that a component starts and the engine resumes once per frame,
// after Update. A sequence waits game time, real (unscaled) time or one frame:
//
//   Sequence Blink() {
//     co_await Wait(0.5f);          // stands still while the time scale is 0
//     co_await WaitRealtime(0.8f);  // runs on even while the game is paused
//     co_await NextFrame();
//   }
//   ...
//   StartCoroutine(Blink());
//
// A sequence ends for good when its object is deactivated or its component destroyed.
#pragma once

#include <exception>

#include "platform/core/Coroutine.h"

namespace ts {

class Component;

// What a suspended sequence is waiting for.
struct WakeCondition {
  enum class Kind { NextFrame, GameTime, RealTime };
  Kind kind = Kind::NextFrame;
  double until = 0;  // Time::time() or Time::unscaledTime() at which it may go on
};

class Sequence {
 public:
  struct promise_type {
    WakeCondition wake;
    Sequence get_return_object() {
      return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    // Created suspended: StartCoroutine runs it up to its first wait, as a caller expects.
    coro::suspend_always initial_suspend() noexcept { return {}; }
    // Kept alive at the end so the scheduler sees done() and frees it itself.
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // The game's logic has no exceptions; one escaping a sequence is a programming error.
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  // Hands the coroutine over to whoever runs it (the scheduler).
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Awaitable that stores its wake condition in the sequence's promise.
struct WaitAwaiter {
  WakeCondition condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const noexcept { handle.promise().wake = condition; }
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled by the time scale).
WaitAwaiter Wait(double seconds);
// Waits `seconds` of real time, whatever the time scale.
WaitAwaiter WaitRealtime(double seconds);
// Waits until the next frame.
WaitAwaiter NextFrame();

}  // namespace ts
