#include "platform/core/Engine.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace ts {

namespace {
Engine* current = nullptr;
// Every live engine, newest last. Normally one; a test may make the next before the last is gone.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}
// The parts' own hooks, registered from static initialisers of their .cpp files (so only parts
// linked into the program take part), kept by the moment they run at.
enum class HookPoint { NewEngine, FrameStart, FrameEnd, Count };
std::vector<void (*)()>& Hooks(HookPoint point) {
  static std::vector<void (*)()> hooks[static_cast<int>(HookPoint::Count)];
  return hooks[static_cast<int>(point)];
}
bool AddHook(HookPoint point, void (*hook)()) {
  Hooks(point).push_back(hook);
  return true;
}
void RunHooks(HookPoint point) {
  for (void (*hook)() : Hooks(point)) hook();
}
}  // namespace

Engine::Engine(std::string dataDir) : dataDir_(std::move(dataDir)), scenes_(dataDir_ + "/scenes") {
  LiveEngines().push_back(this);
  current = this;
  Registry::Global().ResetStatics();
  RunHooks(HookPoint::NewEngine);
  Random::Seed();
}

Engine::~Engine() {
  // The teardown hooks of this engine's scenes reach for the engine: they must find this one.
  current = this;
  scenes_.UnloadAll();
  std::vector<Engine*>& engines = LiveEngines();
  engines.erase(std::find(engines.begin(), engines.end(), this));
  current = engines.empty() ? nullptr : engines.back();
}

bool Engine::ResetWithEachEngine(void (*reset)()) {
  return AddHook(HookPoint::NewEngine, reset);
}
bool Engine::AtStartOfEachFrame(void (*hook)()) {
  return AddHook(HookPoint::FrameStart, hook);
}
bool Engine::AtEndOfEachFrame(void (*hook)()) {
  return AddHook(HookPoint::FrameEnd, hook);
}

Engine& Engine::Current() {
  return *current;
}
Engine* Engine::TryCurrent() {
  return current;
}

void Engine::Frame(float unscaledDelta) {
  time_.Advance(unscaledDelta);
  RunHooks(HookPoint::FrameStart);
  RunStarts();
  RunFixedSteps();
  RunFrameHook(
      updaters_, [](Component* c) { c->Update(); }, &Component::ownUpdate_,
      &Component::inUpdaters_);
  scheduler_.Run();
  RunFrameHook(
      lateUpdaters_, [](Component* c) { c->LateUpdate(); }, &Component::ownLateUpdate_,
      &Component::inLateUpdaters_);
  FlushDestroyed();
  scenes_.EndOfFrame();
  RunHooks(HookPoint::FrameEnd);
}

// Walks the components that existed when the walk began; those added meanwhile join next frame.
template <class Hook>
void Engine::ForEachLive(Hook hook) {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->started() && c->isActiveAndEnabled()) hook(c);
  }
}

template <class Hook>
void Engine::RunFrameHook(std::vector<Component*>& list, Hook hook, bool Component::*ownHook,
                          bool Component::*listed) {
  MergeJoining();
  const size_t count = list.size();
  bool sawGone = false;
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c->isActiveAndEnabled()) {
      c->*listed = false;
      sawGone = true;
      continue;
    }
    if (!c->started()) continue;
    hook(c);
    sawGone = sawGone || !(c->*ownHook);
  }
  if (sawGone) {
    std::erase_if(list,
                  [ownHook, listed](Component* c) { return !(c->*listed) || !(c->*ownHook); });
  }
}

// Each list stays in tracking order, so a walk runs the hooks in the order the components were
// made whatever order they were enabled in.
void Engine::MergeJoining() {
  if (joining_.empty()) return;
  std::vector<Component*>& joining = joiningScratch_;
  joining.swap(joining_);
  const auto tracked = [](Component* a, Component* b) { return a->trackOrder_ < b->trackOrder_; };
  std::sort(joining.begin(), joining.end(), tracked);
  // Merged through a kept buffer: std::inplace_merge takes a fresh one from the heap each time.
  const auto join = [&](std::vector<Component*>& list, bool Component::*ownHook,
                        bool Component::*listed) {
    const auto before = static_cast<std::ptrdiff_t>(list.size());
    for (Component* c : joining) {
      if (c->destroyed() || c->*listed || !(c->*ownHook)) continue;
      c->*listed = true;
      list.push_back(c);
    }
    if (list.begin() + before == list.end()) return;
    mergeScratch_.clear();
    std::merge(list.begin(), list.begin() + before, list.begin() + before, list.end(),
               std::back_inserter(mergeScratch_), tracked);
    list.swap(mergeScratch_);
  };
  join(updaters_, &Component::ownUpdate_, &Component::inUpdaters_);
  join(lateUpdaters_, &Component::ownLateUpdate_, &Component::inLateUpdaters_);
  joining.clear();
}

void Engine::RunStarts() {
  // A Start may enable further components; they start in this same frame, before any Update.
  while (!pendingStarts_.empty()) {
    startScratch_.swap(pendingStarts_);
    for (Component* c : startScratch_) {
      if (!c->started() && c->isActiveAndEnabled()) c->RunStart();
    }
    startScratch_.clear();
  }
}

void Engine::RunFixedSteps() {
  while (time_.fixedTime + TimeState::kFixedDeltaTime <= time_.time + 1e-9) {
    time_.fixedTime += TimeState::kFixedDeltaTime;
    if (onFixedStep) onFixedStep();
    // By index: a fixed step may bring a further system into use.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->FixedStep();
  }
}

void Engine::SendFocus(bool focused) {
  ForEachLive([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Engine::SendPause(bool paused) {
  ForEachLive([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::Track(Component* component) {
  component->trackOrder_ = ++tracked_;
  components_.push_back(component);
}

void Engine::JoinWalks(Component* component) {
  if (!component->inUpdaters_ || !component->inLateUpdaters_) joining_.push_back(component);
}

void Engine::QueueStart(Component* component) {
  pendingStarts_.push_back(component);
}

void Engine::QueueDestroy(GameObject* object) {
  if (std::find(pendingDestroys_.begin(), pendingDestroys_.end(), object) == pendingDestroys_.end())
    pendingDestroys_.push_back(object);
}

void Engine::FlushDestroyed() {
  if (pendingDestroys_.empty()) return;
  std::vector<GameObject*> doomed;
  doomed.swap(pendingDestroys_);
  std::vector<Scene*> touched;
  for (GameObject* o : doomed) {
    // A child may have gone with a parent queued before it.
    if (o->pendingDestroy()) continue;
    o->TearDownHierarchy();
    touched.push_back(o->scene());
  }
  // Teardown hooks may have asked again for objects that went in this pass.
  std::erase_if(pendingDestroys_, [](GameObject* o) { return o->pendingDestroy(); });
  Doomed gone;
  for (Scene* scene : touched) {
    for (const auto& o : scene->objects()) {
      if (o->pendingDestroy()) AddDoomed(*o, gone);
    }
  }
  ForgetReferences(gone);
  Untrack();
  for (Scene* scene : touched) scene->RemoveDestroyed();
}

void Engine::TearDown(Scene& scene) {
  for (GameObject* root : scene.roots()) root->TearDownHierarchy();
  // A teardown hook may ask to destroy an object of this scene; the scene frees it first.
  std::erase_if(pendingDestroys_, [&scene](GameObject* o) { return o->scene() == &scene; });
  Doomed gone;
  for (const auto& o : scene.objects()) AddDoomed(*o, gone);
  ForgetReferences(gone);
  Untrack();
}

void Engine::AddDoomed(const GameObject& object, Doomed& doomed) {
  doomed.Add(&object);
  for (const auto& c : object.components()) doomed.Add(c.get());
}

// Every component that stays, and every static, lets go of what goes: the one place where a
// reference to a destroyed object or component becomes missing, whoever held it.
void Engine::ForgetReferences(Doomed& doomed) {
  if (doomed.empty()) return;
  doomed.Seal();
  for (Component* holder : components_) {
    if (!holder->destroyed()) Registry::ForgetFields(*holder, doomed);
  }
  Registry::Global().ForgetStatics(doomed);
}

void Engine::Untrack() {
  auto gone = [](Component* c) { return c->destroyed(); };
  std::erase_if(components_, gone);
  std::erase_if(updaters_, gone);
  std::erase_if(lateUpdaters_, gone);
  std::erase_if(joining_, gone);
  pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), gone),
                       pendingStarts_.end());
}

}  // namespace ts
