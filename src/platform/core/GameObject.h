// A scene object: name, tag, active flag, a transform that holds its place in the hierarchy, and
// the components that give it behaviour. Objects belong to a scene, which owns them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"
#include "platform/core/Transform.h"

namespace ts {

class Scene;

class GameObject {
 public:
  GameObject(std::string name, Scene* scene);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return *tag_; }
  // Tagged objects are indexed by tag, so finding them never walks the scenes.
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return *tag_ == tag; }

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }
  void SetScene(Scene* scene);  // moves the subtree's membership too

  // Hierarchy, through the transform.
  GameObject* parent() const;
  int childCount() const { return transform_.childCount(); }
  GameObject* child(int index) const;
  // A descendant by a path of child names ("HUD/SpeedLever"); inactive objects are found too.
  GameObject* FindChild(std::string_view path) const;
  // Scene path from the root ("Canvas/HUD/SpeedLever").
  std::string path() const;

  bool activeSelf() const { return activeSelf_; }
  // This object and all its parents are active. Kept as a flag, refreshed down the subtree when
  // an object is activated, deactivated or re-parented, because the frame asks it of every
  // component.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Place in its scene's object list: a later object has a larger number.
  unsigned long long sceneOrder() const { return sceneOrder_; }
  // Runs OnEnable / OnDisable down the hierarchy where the active-in-hierarchy state changes.
  void SetActive(bool active);

  // Adds a component; it wakes at once (Awake, then OnEnable when active) unless the object is
  // still being built by the scene loader.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>(), RegisteredClass(typeid(T))));
  }
  Component* AddComponent(std::unique_ptr<Component> component, const ClassInfo* info);
  const ComponentList& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyed()) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyed()) found.push_back(typed);
    }
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent()) {
      if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren<T>(found, includeInactive);
    return found;
  }

  // Finds an active object by name (or by a path "Root/Child") in every loaded scene.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // Destroys the object with its children at the end of the frame.
  static void Destroy(GameObject* object);
  // Marks the object to survive scene changes (moves it to the engine's persistent scene).
  static void DontDestroyOnLoad(GameObject* object);

  bool building() const { return building_; }
  bool pendingDestroy() const { return pendingDestroy_; }

 private:
  // The engine's side of activation: building, waking and tearing down happen only as the
  // scene loader and the frame order say.
  friend class Engine;
  friend class Resources;
  friend class SceneManager;
  friend class SceneReader;
  friend class Scene;
  friend class Transform;
  void SetBuilding(bool building) { building_ = building; }
  void MarkPendingDestroy() { pendingDestroy_ = true; }
  // Wakes the components of every active object of this subtree (after building).
  void WakeHierarchy();
  // Runs the teardown hooks of this subtree: OnDisable where enabled, then OnDestroy.
  void TearDownHierarchy();

  static const ClassInfo* RegisteredClass(const std::type_info& type);
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* c : GetComponents<T>()) found.push_back(c);
    for (int i = 0; i < childCount(); ++i) child(i)->CollectInChildren<T>(found, includeInactive);
  }
  void BecameActive();
  void BecameInactive();
  void RefreshActiveInHierarchy();
  // After its own flag or its parent changed: refreshes the active flags and, when that turned
  // the object on or off, runs OnEnable or OnDisable down the subtree.
  void ActiveStateChanged();

  // A scene has tens of thousands of objects and a few tags: each object points at its tag's one
  // copy, which lives as long as the program.
  static const std::string* Interned(std::string_view tag);

  std::string name_;
  const std::string* tag_;
  unsigned long long sceneOrder_ = 0;
  Scene* scene_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool building_ = false;
  bool pendingDestroy_ = false;
  Transform transform_;
  ComponentList components_;
};

// Shows or hides an optional scene reference: scene data may leave a panel or effect unset.
inline void SetActive(GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

// Component helpers that need GameObject complete.
template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_ ? owner_->GetComponentInParent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace ts
