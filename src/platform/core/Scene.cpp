#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace ts {

namespace {
// Shared by every scene, so objects of two scenes also compare in the order they joined them.
unsigned long long nextSceneOrder = 0;
}  // namespace

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

// Children first, so no transform outlives the parent it points to.
Scene::~Scene() {
  NoteContentsChanged();
  while (!objects_.empty()) objects_.pop_back();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(std::move(name), this);
  GameObject* made = object.get();
  made->sceneOrder_ = ++nextSceneOrder;
  NoteContentsChanged();
  objects_.push_back(std::move(object));
  if (parent != nullptr) made->transform()->SetParent(parent->transform(), false);
  return made;
}

// `object` must not be null. It gets a new number, so one that comes from another scene sorts
// after everything numbered before it.
void Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->sceneOrder_ = ++nextSceneOrder;
  NoteContentsChanged();
  objects_.push_back(std::move(object));
}

void Scene::AdoptAll(std::vector<std::unique_ptr<GameObject>> objects) {
  // A scene just read takes the reader's list as it is, instead of moving its objects one by one.
  if (objects_.empty()) {
    objects_ = std::move(objects);
    for (const auto& object : objects_) object->sceneOrder_ = ++nextSceneOrder;
    NoteContentsChanged();
    return;
  }
  objects_.reserve(objects_.size() + objects.size());
  for (auto& object : objects) Adopt(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [object](const auto& o) { return o.get() == object; });
  if (it == objects_.end()) return nullptr;
  // Moved out first, because erasing a slot that still owned the object would free it.
  std::unique_ptr<GameObject> released = std::move(*it);
  objects_.erase(it);
  NoteContentsChanged();
  return released;
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> found;
  for (const auto& o : objects_) {
    if (o->parent() == nullptr && !o->pendingDestroy()) found.push_back(o.get());
  }
  return found;
}

GameObject* Scene::FindPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (o->parent() != nullptr || o->pendingDestroy() || o->name() != first) continue;
    if (slash == std::string_view::npos) return o.get();
    // For "Canvas/HUD/SpeedLever" the root is "Canvas" and FindChild gets "HUD/SpeedLever". When
    // that finds nothing the walk goes on, since another root may have the same name.
    if (GameObject* found = o->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::RemoveDestroyed() {
  // Detach first: freeing a parent before its child would leave the child a dangling parent.
  for (const auto& o : objects_) {
    if (o->pendingDestroy()) o->transform()->SetParent(nullptr, false);
  }
  std::erase_if(objects_, [](const auto& o) { return o->pendingDestroy(); });
  NoteContentsChanged();
}

}  // namespace ts
