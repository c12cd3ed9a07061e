// Runs timed calls (an operation by name after some seconds) and timed sequences (coroutines) for
// the components of the running scenes. Both count game time unless a sequence waits real time.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Sequence.h"

namespace ts {

class Component;
struct OpInfo;

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Timed calls. An operation the component's class does not have is logged and dropped.
  void Invoke(Component* owner, std::string_view operation, double seconds);
  // An empty operation name cancels all of the component's calls.
  void Cancel(const Component* owner, std::string_view operation);
  bool IsPending(const Component* owner, std::string_view operation) const;
  int pendingCalls() const;

  // Timed sequences. Start runs the sequence at once up to its first wait and returns its id
  // (0 when it finished without waiting).
  int Start(Component* owner, Sequence sequence);
  void Stop(int id);
  void StopAll(const Component* owner);
  int runningSequences() const;

  // Ends everything of a component that goes away.
  void Forget(const Component* owner);

  // The frame's pass: due calls in due order, then every sequence whose wait is over. Work added
  // during the pass waits for the next frame, so a zero delay cannot spin within one frame.
  void Run();

 private:
  struct Call {
    Component* owner;
    const OpInfo* op;
    double due;
    uint64_t order;
    bool cancelled;
  };
  struct Running {
    int id;
    Component* owner;
    Sequence::Handle handle;
    int suspendedFrame;
    bool resuming;
    bool stopped;
  };

  bool Due(const Running& r) const;
  // Resumes entry `index`; afterwards frees it if it finished or was stopped while it ran.
  void Resume(size_t index);
  void StopEntry(Running& r);
  void Compact();

  std::vector<Call> calls_;
  std::vector<size_t> dueScratch_;
  std::vector<Running> sequences_;
  uint64_t nextOrder_ = 0;
  int nextId_ = 1;
};

}  // namespace ts
