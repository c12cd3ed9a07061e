/*
 * Runs a component's life-cycle hooks in order and at most once where that matters, using flags as
 * guards. Enabling runs Awake first, then OnEnable, and queues Start; destruction runs OnDisable
 * and OnDestroy before the component is forgotten. Delayed calls and sequences are passed to the
 * current engine's scheduler with the component as their owner.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace ts {

Component::~Component() = default;

Transform* Component::transform() const {
  return owner_ ? owner_->transform() : nullptr;
}

std::string_view Component::className() const {
  return classInfo_ ? std::string_view(classInfo_->name) : std::string_view();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Without an active, finished owner only the flag changes; no hook runs here.
  if (destroyed_ || owner_ == nullptr || owner_->building() || !owner_->activeInHierarchy()) return;
  if (enabled) {
    RunEnable();
  } else {
    RunDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ != nullptr && owner_->activeInHierarchy();
}

void Component::Invoke(std::string_view operation, double seconds) {
  // A component already torn down would never be forgotten again: its call would outlive it.
  if (destroyed_) return;
  Engine::Current().scheduler().Invoke(this, operation, seconds);
}

void Component::CancelInvoke(std::string_view operation) {
  Engine::Current().scheduler().Cancel(this, operation);
}

void Component::CancelInvoke() {
  Engine::Current().scheduler().Cancel(this, {});
}

bool Component::IsInvoking(std::string_view operation) const {
  return Engine::Current().scheduler().IsPending(this, operation);
}

bool Component::IsInvoking() const {
  return Engine::Current().scheduler().IsPending(this, {});
}

int Component::StartCoroutine(Sequence sequence) {
  if (destroyed_) return 0;
  // Unlike Invoke, a sequence needs an active object. The id 0 tells the caller that nothing was
  // started.
  if (owner_ == nullptr || !owner_->activeInHierarchy()) {
    Log::Write("sequence not started: \"" + (owner_ ? owner_->name() : std::string()) +
               "\" is inactive");
    return 0;
  }
  return Engine::Current().scheduler().Start(this, std::move(sequence));
}

void Component::StopCoroutine(int id) {
  Engine::Current().scheduler().Stop(id);
}

void Component::StopAllCoroutines() {
  Engine::Current().scheduler().StopAll(this);
}

void Component::AttachTo(GameObject* owner, const ClassInfo* info) {
  owner_ = owner;
  classInfo_ = info;
}

void Component::RunAwake() {
  if (awoken_ || destroyed_) return;
  // Set before the hook, so a nested call from inside Awake cannot run it again.
  awoken_ = true;
  Awake();
}

void Component::RunStart() {
  if (started_) return;
  started_ = true;
  Start();
}

void Component::RunEnable() {
  if (enabledHooked_ || destroyed_) return;
  RunAwake();
  // Marks that OnDisable is owed. Being set before OnEnable, it lets a hook that disables its own
  // component still get the matching OnDisable.
  enabledHooked_ = true;
  OnEnable();
  Engine& engine = Engine::Current();
  if (!started_) engine.QueueStart(this);
  engine.JoinWalks(this);
}

void Component::RunDisable() {
  if (!enabledHooked_) return;
  enabledHooked_ = false;
  OnDisable();
}

void Component::RunDestroy() {
  if (destroyed_) return;
  RunDisable();
  // A component that never awoke has nothing to undo, so it gets no OnDestroy.
  if (awoken_) OnDestroy();
  destroyed_ = true;
  // After OnDestroy, which may still reach the instance through its own static.
  Registry::Global().ForgetInstance(this);
  // Comes last, to drop calls that OnDisable or OnDestroy scheduled while destroyed_ was still
  // false. TryCurrent allows for teardown without a current engine.
  if (Engine* engine = Engine::TryCurrent()) engine->scheduler().Forget(this);
}

}  // namespace ts
