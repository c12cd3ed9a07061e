/*
 * Keeps two lists, by-name calls and suspended coroutines, and works through both once per pass of
 * Run. Calls and sequences enter through Invoke and Start; cancelling or stopping an entry only
 * marks it or empties its handle. Compact erases such entries at the end of Run, so the indices
 * that Run, Start and Resume hold stay valid while component code runs and adds entries.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace ts {

namespace {
// Frame times are sums of float steps; a call due at 1.0 s must not slip a frame for a rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
  for (Running& r : sequences_) {
    if (r.handle) r.handle.destroy();
  }
}

void Scheduler::Invoke(Component* owner, std::string_view operation, double seconds) {
  const ClassInfo* info = owner->classInfo();
  const OpInfo* op = info ? info->FindOp(operation) : nullptr;
  // Run passes an empty OpArg, so an operation that expects an argument is refused here.
  if (op == nullptr || op->arg != ArgKind::None) {
    Log::Write("Invoke: " + std::string(info ? info->name : "unregistered component") +
               " has no operation \"" + std::string(operation) + "\" without argument");
    return;
  }
  // A negative delay counts as zero. The growing order number settles ties between calls due at
  // the same time.
  calls_.push_back({owner, op, Time::time() + std::max(0.0, seconds), nextOrder_++, false});
}

void Scheduler::Cancel(const Component* owner, std::string_view operation) {
  for (Call& c : calls_) {
    if (c.owner == owner && (operation.empty() || c.op->name == operation)) c.cancelled = true;
  }
}

bool Scheduler::IsPending(const Component* owner, std::string_view operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == owner && (operation.empty() || c.op->name == operation);
  });
}

int Scheduler::pendingCalls() const {
  return static_cast<int>(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

int Scheduler::Start(Component* owner, Sequence sequence) {
  Sequence::Handle handle = sequence.Release();
  if (!handle) return 0;
  const int id = nextId_++;
  // The entry goes in before the first resume, so a sequence that stops its owner's sequences
  // during its first step finds itself here.
  sequences_.push_back({id, owner, handle, Time::frameCount(), false, false});
  const size_t index = sequences_.size() - 1;
  Resume(index);
  return sequences_[index].handle ? id : 0;
}

void Scheduler::Stop(int id) {
  for (Running& r : sequences_) {
    if (r.id == id) StopEntry(r);
  }
}

void Scheduler::StopAll(const Component* owner) {
  for (Running& r : sequences_) {
    if (r.owner == owner) StopEntry(r);
  }
}

int Scheduler::runningSequences() const {
  return static_cast<int>(std::count_if(sequences_.begin(), sequences_.end(),
                                        [](const Running& r) { return r.handle && !r.stopped; }));
}

// Entries hold a bare owner pointer, so this has to run while the owner still exists. Run skips
// cancelled entries before it touches their owner.
void Scheduler::Forget(const Component* owner) {
  Cancel(owner, {});
  StopAll(owner);
}

void Scheduler::StopEntry(Running& r) {
  if (!r.handle) return;
  r.stopped = true;
  // A sequence that stops itself (or its caller) is freed once it suspends, not under its feet.
  if (!r.resuming) {
    r.handle.destroy();
    r.handle = {};
  }
}

bool Scheduler::Due(const Running& r) const {
  // A sequence that suspended in this frame is not due again until the frame count moves on. This
  // also holds back sequences started by the calls of the same pass.
  if (!r.handle || r.stopped || r.resuming || r.suspendedFrame >= Time::frameCount()) return false;
  const WakeCondition& wake = r.handle.promise().wake;
  switch (wake.kind) {
    case WakeCondition::Kind::NextFrame:
      return true;
    case WakeCondition::Kind::GameTime:
      return Time::time() + kTimeEpsilon >= wake.until;
    case WakeCondition::Kind::RealTime:
      return Time::unscaledTime() + kTimeEpsilon >= wake.until;
  }
  return false;
}

void Scheduler::Resume(size_t index) {
  Sequence::Handle handle = sequences_[index].handle;
  sequences_[index].resuming = true;
  handle.resume();
  // Re-read the entry: the sequence may have started others, which can move the vector.
  Running& r = sequences_[index];
  r.resuming = false;
  r.suspendedFrame = Time::frameCount();
  if (handle.done() || r.stopped) {
    handle.destroy();
    r.handle = {};
    r.stopped = true;
  }
}

void Scheduler::Run() {
  const uint64_t cutoff = nextOrder_;
  const double now = Time::time();
  dueScratch_.clear();
  for (size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    // With a call due at 1.5, a clock reading 1.4999995 is enough, as adding 1e-6 gives 1.5000005.
    if (!c.cancelled && c.order < cutoff && c.due <= now + kTimeEpsilon) dueScratch_.push_back(i);
  }
  // std::sort is not stable, so equal due times fall back to the order number: of two calls due at
  // 2.0 with orders 4 and 7, 4 runs first.
  std::sort(dueScratch_.begin(), dueScratch_.end(), [this](size_t a, size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due
                                          : calls_[a].order < calls_[b].order;
  });
  for (size_t index : dueScratch_) {
    Call& c = calls_[index];
    if (c.cancelled) continue;  // cancelled by an earlier call of this pass
    // Marked as spent before it runs, so an operation that invokes itself again adds a fresh entry
    // and IsPending no longer counts this one. Owner and op are copied out because the call may
    // grow calls_ and leave c dangling.
    c.cancelled = true;
    Component* owner = c.owner;
    const OpInfo* op = c.op;
    if (!owner->destroyed()) op->call(*owner, OpArg{});
  }

  // Taken after the calls have run; sequences started by the loop itself land beyond count and are
  // not visited.
  const size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    if (Due(sequences_[i])) Resume(i);
  }
  Compact();
}

void Scheduler::Compact() {
  calls_.erase(
      std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
      calls_.end());
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const Running& r) { return !r.handle; }),
                   sequences_.end());
}

}  // namespace ts
