// The engine: one instance runs the game. It owns the scenes, the clock, the scheduler of timed
// work and the device info, and steps a frame in a fixed order:
//   ad network events -> pending Starts -> fixed physics steps (0.02 s of game time each) -> Update
//   -> timed calls and timed sequences -> LateUpdate -> end of frame (destroys, scene loads).
// Making an engine puts every registered static of the game back to its start-up value.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Physics.h"
#include "platform/SceneManager.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"

namespace ts {

class Component;
class GameObject;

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

  // One frame of `unscaledDelta` real seconds.
  void Frame(float unscaledDelta);

  TimeState& time() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }
  DeviceInfo& device() { return device_; }
  Physics& physics() { return physics_; }
  const std::string& dataDir() const { return dataDir_; }

  // Application notices, delivered to every active and enabled component.
  void SendFocus(bool focused);
  void SendPause(bool paused);
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Runs at the start of every fixed step, before the physics world steps, as a fixed update
  // would: a body moved here is seen where it went in that same step.
  std::function<void()> onFixedStep;

  // The engine's side of the lifecycle.
  void Track(Component* component);
  void QueueStart(Component* component);
  void QueueDestroy(GameObject* object);
  // Runs the teardown hooks of every object of `scene` and forgets its components.
  void TearDown(Scene& scene);
  int trackedComponents() const { return static_cast<int>(components_.size()); }

 private:
  void RunStarts();
  void RunFixedSteps();
  template <class Hook>
  void ForEachLive(Hook hook);
  void FlushDestroyed();
  // Drops destroyed components from the frame lists before their memory goes.
  void Untrack();

  std::string dataDir_;
  TimeState time_;
  Scheduler scheduler_;
  DeviceInfo device_;
  // Before the scenes, so it is still there while their colliders leave it.
  Physics physics_;
  SceneManager scenes_;
  std::vector<Component*> components_;
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> startScratch_;
  std::vector<GameObject*> pendingDestroys_;
  bool quitRequested_ = false;
};

}  // namespace ts
