// Base class of every behaviour on a scene object. The engine calls the hooks in a fixed order:
// creation runs Awake then (if active and enabled) OnEnable; Start once before the first Update;
// each frame Update, then timed calls and sequences, then LateUpdate; OnDisable when the object
// is deactivated or the component disabled; OnDestroy when it goes away with its object or scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Sequence.h"

namespace ts {

class Collider;
class GameObject;
class Transform;
struct ClassInfo;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // Lifecycle hooks; the defaults do nothing. The default Update and LateUpdate also note that the
  // class has none of its own, so the frame stops calling them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { ownUpdate_ = false; }
  virtual void LateUpdate() { ownLateUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  // The registered class of this component ("GameController"); empty for unregistered classes.
  const ClassInfo* classInfo() const { return classInfo_; }
  std::string_view className() const;

  bool enabled() const { return enabled_; }
  // Enabling or disabling runs OnEnable / OnDisable when the object is active in the hierarchy.
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy: the component takes part in the frame.
  bool isActiveAndEnabled() const;

  // Sibling components.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Timed calls of a registered operation without argument, by its name. They count game time,
  // keep counting while the object is inactive, and end with the component or by cancel.
  void Invoke(std::string_view operation, double seconds);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;
  bool IsInvoking() const;

  // Timed sequences. StartCoroutine runs the sequence at once up to its first wait. The returned
  // id stops just that one.
  int StartCoroutine(Sequence sequence);
  void StopCoroutine(int id);
  void StopAllCoroutines();

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool destroyed() const { return destroyed_; }

 private:
  // The engine's side of the lifecycle: only the engine attaches a component and runs its hooks,
  // so game code cannot run an Awake twice or a Start out of order.
  friend class Engine;
  friend class GameObject;
  void AttachTo(GameObject* owner, const ClassInfo* info);
  void RunAwake();
  void RunStart();
  void RunEnable();
  void RunDisable();
  void RunDestroy();

  GameObject* owner_ = nullptr;
  const ClassInfo* classInfo_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledHooked_ = false;  // OnEnable ran and its OnDisable has not yet
  bool destroyed_ = false;
  bool ownUpdate_ = true;
  bool ownLateUpdate_ = true;
  bool inUpdaters_ = false;      // in the engine's Update walk
  bool inLateUpdaters_ = false;  // in the engine's LateUpdate walk
  unsigned long long trackOrder_ = 0;
};

}  // namespace ts
