// A loaded scene: it owns its objects. The engine keeps the active scene and one persistent scene
// for objects that survive scene changes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // Position in the scene list, or -1 for a scene outside it.
  int buildIndex() const { return buildIndex_; }

  // Creates an active, empty object, at the root or under `parent`.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  void Adopt(std::unique_ptr<GameObject> object);
  // Adopts every object of the list, in its order.
  void AdoptAll(std::vector<std::unique_ptr<GameObject>> objects);
  std::unique_ptr<GameObject> Release(GameObject* object);

  // Every object of the scene, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> roots() const;
  // An object by its path from a root ("Canvas/HUD/SpeedLever"); inactive ones too.
  GameObject* FindPath(std::string_view path) const;

  // Grows whenever any scene gains or loses an object or an object gains a component, so a list
  // gathered from the scenes knows when to gather again.
  static unsigned long long contentsRevision() { return contentsRevision_; }
  static void NoteContentsChanged() { ++contentsRevision_; }

 private:
  // At the end of the frame, and only then, the engine frees what was destroyed in it.
  friend class Engine;
  // Frees the objects marked for destruction (their hooks have run).
  void RemoveDestroyed();

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  static inline unsigned long long contentsRevision_ = 0;
};

}  // namespace ts
