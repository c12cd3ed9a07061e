/*
 * Keeps an object's tag, its place in the hierarchy and the lifecycle of its components, and
 * answers searches by name, path and tag. An object under construction stays quiet until
 * WakeHierarchy tracks its subtree's components and wakes the active ones. After that, a change of
 * active state first updates the flags of the whole subtree and then runs the hooks, parents
 * before children. Destroying only queues the object with the engine, which later calls
 * TearDownHierarchy and has the scene free it. Tag searches use an index shared by all objects,
 * which SetTag and the destructor keep up to date.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace ts {

namespace {

// Splits "a/b/c" at the first slash.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
  // "a/b/c" gives "a" and "b/c"; "a" gives "a" and an empty rest, which the searches take as the
  // last step.
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// Visits objects not yet torn down, scene by scene, until `visit` returns false, which ends the
// whole walk and not just the current scene.
template <class Visit>
void ForEachObject(Visit visit) {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return;
  for (Scene* scene : engine->scenes().loadedScenes()) {
    for (size_t i = 0; i < scene->objects().size(); ++i) {
      GameObject* o = scene->objects()[i].get();
      if (!o->pendingDestroy() && !visit(o)) return;
    }
  }
}

constexpr std::string_view kUntagged = "Untagged";

// Being transparent, it lets the tag tables be searched with a string_view without building a
// std::string first.
struct TagHash {
  using is_transparent = void;
  size_t operator()(std::string_view tag) const { return std::hash<std::string_view>{}(tag); }
};

// Every living object with a tag other than "Untagged", by tag, in no particular order.
std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>>& Tagged() {
  static std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> index;
  return index;
}

// Looks the object up under its present tag, so it must run before the tag changes.
void Unindex(GameObject* object) {
  if (object->tag() == kUntagged) return;
  auto found = Tagged().find(object->tag());
  if (found != Tagged().end()) std::erase(found->second, object);
}

// Whether `o` takes part in the engine's frame now, as a walk of the loaded scenes would see it.
bool Findable(const GameObject* o, Engine& engine) {
  const Scene* scene = o->scene();
  return !o->pendingDestroy() && o->activeInHierarchy() && scene != nullptr &&
         (scene == engine.scenes().activeScene() || scene == engine.scenes().persistentScene());
}

// Walk order: the active scene before the persistent one, then the order within the scene.
bool WalkedBefore(const GameObject* a, const GameObject* b, Engine& engine) {
  // An active-scene object with order 9 comes before a persistent one with order 2; the orders are
  // compared only within the same group.
  const bool aLater = a->scene() == engine.scenes().persistentScene();
  const bool bLater = b->scene() == engine.scenes().persistentScene();
  if (aLater != bLater) return bLater;
  return a->sceneOrder() < b->sceneOrder();
}

// The findable objects tagged `tag`, unsorted; empty for "Untagged", which is not indexed.
template <class Visit>
void ForEachTagged(std::string_view tag, Engine& engine, Visit visit) {
  auto found = Tagged().find(tag);
  if (found == Tagged().end()) return;
  for (GameObject* o : found->second) {
    if (Findable(o, engine)) visit(o);
  }
}

}  // namespace

GameObject::GameObject(std::string name, Scene* scene)
    : name_(std::move(name)), tag_(Interned(kUntagged)), scene_(scene), transform_(this) {}

// Components go before the transform, so none of them sees a half-destroyed object.
GameObject::~GameObject() {
  // Explicit, because members are otherwise destroyed in reverse order of declaration, whatever
  // the components still need.
  components_.clear();
  Unindex(this);
}

void GameObject::SetTag(std::string_view tag) {
  if (tag == *tag_) return;
  // The old entry goes while tag_ still names it; the new one is added only once tag_ has changed.
  Unindex(this);
  tag_ = Interned(tag);
  if (*tag_ != kUntagged) Tagged()[*tag_].push_back(this);
}

// Returns one shared string per distinct tag, so an object holds just a pointer. "Untagged" has
// its own static pointer and skips the table lookup.
const std::string* GameObject::Interned(std::string_view tag) {
  // Nodes never move, so the pointers stay good as tags are added; nothing is ever taken out.
  static std::unordered_set<std::string, TagHash, std::equal_to<>> tags;
  static const std::string* const untagged = &*tags.emplace(kUntagged).first;
  if (tag == kUntagged) return untagged;
  const auto found = tags.find(tag);
  return found != tags.end() ? &*found : &*tags.emplace(tag).first;
}

const ClassInfo* GameObject::RegisteredClass(const std::type_info& type) {
  return Registry::Global().Find(std::type_index(type));
}

void GameObject::SetScene(Scene* scene) {
  if (scene_ != scene) {
    // The old scene gives up ownership into `self`, which keeps the object alive until the new
    // scene adopts it. An object without a scene has no owner here to move, so only its pointer
    // changes.
    std::unique_ptr<GameObject> self = scene_ ? scene_->Release(this) : nullptr;
    scene_ = scene;
    if (self) scene->Adopt(std::move(self));
  }
  for (int i = 0; i < childCount(); ++i) child(i)->SetScene(scene);
}

GameObject* GameObject::parent() const {
  return transform_.parent() ? transform_.parent()->gameObject() : nullptr;
}

GameObject* GameObject::child(int index) const {
  Transform* t = transform_.GetChild(index);
  return t ? t->gameObject() : nullptr;
}

// Depth-first along the path, inactive children included. With two children named "a", "a/b" tries
// the second if the first has no "b".
GameObject* GameObject::FindChild(std::string_view path) const {
  if (path.empty()) return nullptr;
  auto [first, rest] = SplitFirst(path);
  for (int i = 0; i < childCount(); ++i) {
    GameObject* c = child(i);
    if (c->name() != first) continue;
    if (rest.empty()) return c;
    if (GameObject* found = c->FindChild(rest)) return found;
  }
  return nullptr;
}

std::string GameObject::path() const {
  return parent() ? parent()->path() + "/" + name_ : name_;
}

void GameObject::RefreshActiveInHierarchy() {
  const GameObject* up = parent();
  const bool now = activeSelf_ && (up == nullptr || up->activeInHierarchy_);
  // Children depend on this flag, not on activeSelf_ directly, so if it has not moved, nothing
  // below can have changed. Switching on an object under an inactive parent stops here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (int i = 0; i < childCount(); ++i) child(i)->RefreshActiveInHierarchy();
}

void GameObject::ActiveStateChanged() {
  const bool was = activeInHierarchy_;
  RefreshActiveInHierarchy();
  // The flags are kept right even while building, but the hooks wait for WakeHierarchy.
  if (building_ || was == activeInHierarchy_) return;
  if (activeInHierarchy_) {
    BecameActive();
  } else {
    BecameInactive();
  }
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  ActiveStateChanged();
}

void GameObject::BecameActive() {
  // By index, since a hook may add components and move the list's storage.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    c->RunAwake();
    // Asked again after Awake, which may have disabled the component or switched the object off.
    if (c->enabled() && activeInHierarchy()) c->RunEnable();
  }
  for (int i = 0; i < childCount(); ++i) {
    GameObject* c = child(i);
    // A child switched off itself stays off under an active parent, and so does everything below
    // it.
    if (c->activeSelf_ && activeInHierarchy()) c->BecameActive();
  }
}

void GameObject::BecameInactive() {
  Scheduler& scheduler = Engine::Current().scheduler();
  for (size_t i = 0; i < components_.size(); ++i) {
    components_[i]->RunDisable();
    // Sequences end for good with their object; timed calls keep their time.
    scheduler.StopAll(components_[i].get());
  }
  for (int i = 0; i < childCount(); ++i) {
    GameObject* c = child(i);
    // A child that was off by itself was already inactive, so it gets no second round of
    // disabling.
    if (c->activeSelf_) c->BecameInactive();
  }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const ClassInfo* info) {
  Component* added = component.get();
  added->AttachTo(this, info);
  components_.push_back(std::move(component));
  Scene::NoteContentsChanged();
  // While building, tracking and waking are left to WakeHierarchy; doing them here too would track
  // the component twice.
  if (!building_) {
    Engine::Current().Track(added);
    if (activeInHierarchy()) {
      added->RunAwake();
      if (added->enabled()) added->RunEnable();
    }
  }
  return added;
}

void GameObject::WakeHierarchy() {
  // First make the whole subtree live, so an Awake that looks up a sibling object finds it.
  std::vector<GameObject*> subtree{this};
  // The list grows as it is walked, giving level order: the object, its children, then its
  // grandchildren. Components are tracked in that order, which is also the order of their Update
  // calls.
  for (size_t i = 0; i < subtree.size(); ++i) {
    GameObject* o = subtree[i];
    o->building_ = false;
    for (auto& c : o->components_) Engine::Current().Track(c.get());
    for (int k = 0; k < o->childCount(); ++k) subtree.push_back(o->child(k));
  }
  if (activeInHierarchy()) BecameActive();
}

void GameObject::TearDownHierarchy() {
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->RunDestroy();
  for (int i = 0; i < childCount(); ++i) child(i)->TearDownHierarchy();
  // Set last, so this object's own destroy hooks and those of its children still see it as not yet
  // gone. The memory stays until the scene removes it.
  pendingDestroy_ = true;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  // Plain names, not a structured binding: the lambda below captures them, which clang 14 cannot
  // do with a binding.
  const auto split = SplitFirst(nameOrPath);
  const std::string_view first = split.first, rest = split.second;
  GameObject* found = nullptr;
  ForEachObject([&](GameObject* o) {
    if (!o->activeInHierarchy()) return true;
    // A plain name matches an active object at any depth; a path must start at a root. "A/B" finds
    // B under a root A, but not under an A that has a parent.
    if (rest.empty()) {
      if (o->name() == nameOrPath) found = o;
    } else if (o->parent() == nullptr && o->name() == first) {
      GameObject* c = o->FindChild(rest);
      if (c && c->activeInHierarchy()) found = c;
    }
    return found == nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  // Untagged objects are not in the index, so they need the full walk.
  if (tag == kUntagged) {
    ForEachObject([&](GameObject* o) {
      if (o->activeInHierarchy() && o->CompareTag(tag)) found = o;
      return found == nullptr;
    });
    return found;
  }
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return nullptr;
  // The index has no order, so the earliest in walk order is kept as the minimum, without sorting.
  ForEachTagged(tag, *engine, [&](GameObject* o) {
    if (found == nullptr || WalkedBefore(o, found, *engine)) found = o;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  if (tag == kUntagged) {
    ForEachObject([&](GameObject* o) {
      if (o->activeInHierarchy() && o->CompareTag(tag)) found.push_back(o);
      return true;
    });
    return found;
  }
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return found;
  ForEachTagged(tag, *engine, [&](GameObject* o) { found.push_back(o); });
  // Sorting puts the index's results in the order a scene walk would give.
  std::sort(found.begin(), found.end(), [engine](const GameObject* a, const GameObject* b) {
    return WalkedBefore(a, b, *engine);
  });
  return found;
}

void GameObject::Destroy(GameObject* object) {
  // Null is ignored; otherwise the object stays usable until the engine flushes its queue at the
  // end of the frame.
  if (object != nullptr) Engine::Current().QueueDestroy(object);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  // Parent and children must share a scene, so the move starts at the root and takes the whole
  // hierarchy along, not just the object named.
  GameObject* root = object;
  while (root->parent() != nullptr) root = root->parent();
  root->SetScene(Engine::Current().scenes().persistentScene());
}

}  // namespace ts
