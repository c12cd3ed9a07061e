// The engine: one instance runs the game. It owns the scenes, the clock, the scheduler of timed
// work and the device info, and steps a frame in a fixed order:
//   ad network events -> pending Starts -> fixed physics steps (0.02 s of game time each) -> Update
//   -> timed calls and timed sequences -> LateUpdate -> end of frame (destroys, scene loads).
// Making an engine puts every registered static of the game back to its start-up value.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace ts {

class Component;
class Doomed;
class GameObject;

// A part of the engine that lives exactly as long as one engine and steps with its fixed steps
// (the physics world). The engine knows it only by this face, so the part's folder builds on the
// engine and never the other way round.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FixedStep() = 0;
};

class Engine {
 public:
  // `dataDir` holds scenes/ and resources/.
  explicit Engine(std::string dataDir = "data");
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; there is exactly one while the game runs.
  static Engine& Current();
  static Engine* TryCurrent();

  // Puts a part's own statics (those no component class registers) back to their start-up state
  // whenever an engine is made. A part calls it once, from a static initialiser of its .cpp, so
  // only parts linked into the program take part. Returns true, for that initialiser.
  static bool ResetWithEachEngine(void (*reset)());
  // Runs `hook` at the very end of every frame of every engine, after the frame's destroys and
  // scene changes (the store empties its write-ahead log there). Registered the same way.
  static bool AtEndOfEachFrame(void (*hook)());
  // Runs `hook` at the start of every frame, once time has advanced and before any component of
  // the frame (the ad network delivers its events there, on the main thread).
  static bool AtStartOfEachFrame(void (*hook)());

  // One frame of `unscaledDelta` real seconds.
  void Frame(float unscaledDelta);

  TimeState& time() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }
  DeviceInfo& device() { return device_; }
  // This engine's one T, made on first use. Its fixed step runs after `onFixedStep`, in the order
  // the systems were first used.
  template <class T>
  T& system();
  const std::string& dataDir() const { return dataDir_; }

  // Application notices, delivered to every active and enabled component.
  void SendFocus(bool focused);
  void SendPause(bool paused);
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Runs at the start of every fixed step, before the physics world steps, as a fixed update
  // would: a body moved here is seen where it went in that same step.
  std::function<void()> onFixedStep;

  int trackedComponents() const { return static_cast<int>(components_.size()); }

 private:
  // The engine's side of the lifecycle, for the objects, components and scenes it runs.
  friend class Component;
  friend class GameObject;
  friend class SceneManager;
  void Track(Component* component);
  void QueueStart(Component* component);
  // An enabled component joins the frame's walks at the start of the next walk.
  void JoinWalks(Component* component);
  void QueueDestroy(GameObject* object);
  // Runs the teardown hooks of every object of `scene` and forgets its components.
  void TearDown(Scene& scene);

  void RunStarts();
  void RunFixedSteps();
  template <class Hook>
  void ForEachLive(Hook hook);
  // Runs a frame hook on the live components of `list`, then drops those whose class turned out
  // to have no such hook of its own.
  template <class Hook>
  void RunFrameHook(std::vector<Component*>& list, Hook hook, bool Component::*ownHook,
                    bool Component::*listed);
  void MergeJoining();
  void FlushDestroyed();
  // Drops destroyed components from the frame lists before their memory goes.
  void Untrack();
  static void AddDoomed(const GameObject& object, Doomed& doomed);
  void ForgetReferences(Doomed& doomed);

  std::string dataDir_;
  TimeState time_;
  Scheduler scheduler_;
  DeviceInfo device_;
  // Before the scenes, so they are still there while the scenes' components leave them.
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
  SceneManager scenes_;
  std::vector<Component*> components_;
  // The enabled components on active objects that may have an Update / a LateUpdate of their
  // own, in tracking order: a walk drops those it finds off, and they join again when enabled.
  // Only the live few are walked, not every component of every inactive level.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> joining_;
  // Kept between frames so a component switched on mid-level costs no heap block.
  std::vector<Component*> joiningScratch_;
  std::vector<Component*> mergeScratch_;
  unsigned long long tracked_ = 0;
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> startScratch_;
  std::vector<GameObject*> pendingDestroys_;
  bool quitRequested_ = false;
};

template <class T>
T& Engine::system() {
  for (auto& [type, part] : systems_) {
    if (type == typeid(T)) return static_cast<T&>(*part);
  }
  systems_.emplace_back(typeid(T), std::make_unique<T>());
  return static_cast<T&>(*systems_.back().second);
}

}  // namespace ts
