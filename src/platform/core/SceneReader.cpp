#include "platform/core/SceneReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/JsonPack.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace ts {

namespace {

// Thrown inside the reader only, to leave the build at the first error; never escapes it.
struct DataError {
  std::string message;  // "/json/pointer: what is wrong"
};

[[noreturn]] void Fail(const std::string& pointer, const std::string& what) {
  throw DataError{(pointer.empty() ? "/" : pointer) + ": " + what};
}

void Check(const std::string& error) {
  if (!error.empty()) throw DataError{error};
}

// The JSON pointer of what is being read, one string for the whole build: a step is appended on
// the way in and cut off on the way out, so a sound file builds no pointer strings at all.
class PointerStep {
 public:
  PointerStep(std::string& pointer, std::string_view key)
      : pointer_(pointer), size_(pointer.size()) {
    pointer_ += '/';
    if (std::any_of(key.begin(), key.end(), [](char c) { return c == '~' || c == '/'; })) {
      pointer_ += JsonPointerToken(key);
    } else {
      pointer_ += key;
    }
  }
  PointerStep(std::string& pointer, size_t index) : pointer_(pointer), size_(pointer.size()) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    pointer_ += '/';
    pointer_.append(digits, end);
  }
  ~PointerStep() { pointer_.resize(size_); }
  PointerStep(const PointerStep&) = delete;
  PointerStep& operator=(const PointerStep&) = delete;

 private:
  std::string& pointer_;
  size_t size_;
};

// Every object by its parent and its name, which siblings never share: how paths are resolved one
// name at a time. Open addressing in one array of small slots, as tens of thousands of objects go
// in at places all over it: a slot is a short hash and the place of the object in a list filled
// in order, so the array stays small enough for the processor's near caches.
class SiblingIndex {
 public:
  // False, adding nothing, when the parent already has a child of that name. The object's parent
  // and name are those it is filed under, so they must be set first.
  bool Add(GameObject* object) {
    if (filed_.size() + 1 > MostFor(slots_.size())) Grow(std::max<size_t>(1024, slots_.size() * 2));
    const GameObject* parent = object->parent();
    const std::uint32_t hash = Hash(parent, object->name());
    Slot& slot = slots_[IndexOf(parent, object->name(), hash)];
    if (slot.filed != 0) return false;
    filed_.push_back(object);
    slot = {hash, static_cast<std::uint32_t>(filed_.size())};
    return true;
  }

  // Room for `count` objects without growing on the way.
  void Reserve(size_t count) {
    filed_.reserve(count);
    size_t size = std::max<size_t>(1024, slots_.size());
    while (MostFor(size) < count) size *= 2;
    if (size > slots_.size()) Grow(size);
  }

  GameObject* Find(const GameObject* parent, std::string_view name) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[IndexOf(parent, name, Hash(parent, name))];
    return slot.filed == 0 ? nullptr : filed_[slot.filed - 1];
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t filed = 0;  // place in filed_ plus one; 0 for a free slot
  };

  // Two thirds full at most: probes stay short and mostly within one cache line.
  static size_t MostFor(size_t slots) { return slots / 3 * 2; }

  static std::uint32_t Hash(const GameObject* parent, std::string_view name) {
    // 64 bits wide even where size_t is 32 (the browser build), so the fold below is defined.
    const std::uint64_t hash =
        std::uint64_t{std::hash<std::string_view>()(name)} ^
        (std::uint64_t{std::hash<const void*>()(parent)} * 0x9E3779B97F4A7C15ull);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
  }

  // The slot that holds the key, or the free slot where it would go.
  size_t IndexOf(const GameObject* parent, std::string_view name, std::uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.filed == 0) return i;
      if (slot.hash != hash) continue;
      const GameObject* object = filed_[slot.filed - 1];
      if (object->parent() == parent && SameText(object->name(), name)) return i;
    }
  }

  // Every key is in once, so each goes to the first free slot from its hash.
  void Grow(size_t size) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.filed == 0) continue;
      size_t i = slot.hash & mask;
      while (slots_[i].filed != 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::vector<GameObject*> filed_;
};

// What texts of the data stood for when last seen, by where each text sits. A pack holds each
// distinct text once, so the thousands of "name" keys, field names and class names of a scene are
// each the same few bytes, worked out once; parsed text holds every key apart, and simply never
// hits. The same place and length in the one document is the same text, so a hit is always right.
template <class Meaning>
class KnownTexts {
 public:
  // What `text` stood for in `context` (the keys or the class it was looked up among), or null.
  const Meaning* Find(std::string_view text, const void* context) const {
    const Entry& entry = entries_[SlotOf(text.data())];
    const bool same = entry.text == text.data() && entry.size == text.size() &&
                      entry.context == context && entry.text != nullptr;
    return same ? &entry.meaning : nullptr;
  }
  void Note(std::string_view text, const void* context, Meaning meaning) {
    entries_[SlotOf(text.data())] = {text.data(), text.size(), context, meaning};
  }

 private:
  struct Entry {
    const char* text = nullptr;
    size_t size = 0;
    const void* context = nullptr;
    Meaning meaning{};
  };
  static constexpr int kBits = 8;  // a scene has a few hundred distinct keys and classes
  static size_t SlotOf(const char* text) {
    const auto place = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text));
    return static_cast<size_t>((place * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
  }
  std::array<Entry, size_t{1} << kBits> entries_{};
};

}  // namespace

class SceneReader::Builder {
 public:
  Builder(Scene* scene, BuiltObjects& out) : scene_(scene), out_(out) {}

  // Builds the objects of a list (the roots, or the children of `parent`). References are paths
  // of names, so names are unique among siblings and never empty or holding a '/'.
  void BuildObjects(const Json& list, GameObject* parent) {
    for (size_t i = 0; i < list.size(); ++i) {
      const PointerStep at(pointer_, i);
      GameObject& object = BuildObject(list[i], parent);
      if (byName_.Add(&object)) continue;
      const PointerStep name(pointer_, "name");
      Fail(pointer_,
           parent ? "\"" + parent->name() + "\" already has a child named \"" + object.name() + "\""
                  : "another root object is already named \"" + object.name() + "\"");
    }
  }

  GameObject& BuildObject(const Json& data, GameObject* parent) {
    if (!data.is_object()) Fail(pointer_, "expected an object, got " + JsonTypeName(data));
    enum { kName, kTag, kActive, kTransform, kComponents, kChildren };
    const auto member =
        Pick<6>(data, {"name", "tag", "active", "transform", "components", "children"}, "object");
    const std::string_view name = StringAt(member[kName], "name");
    if (name.empty()) FailAt("name", "an object name must not be empty");
    if (name.find('/') != std::string::npos) {
      FailAt("name", "object name \"" + std::string(name) +
                         "\" holds a '/', which separates names in paths");
    }
    auto made = std::make_unique<GameObject>(std::string(name), scene_);
    GameObject* object = made.get();
    object->SetBuilding(true);
    out_.objects.push_back(std::move(made));
    if (parent != nullptr) object->transform()->SetParent(parent->transform(), false);
    if (member[kTag] != nullptr) object->SetTag(StringAt(member[kTag], "tag"));
    if (const Json* active = member[kActive]) {
      if (!active->is_boolean())
        FailAt("active", "expected a boolean, got " + JsonTypeName(*active));
      object->SetActive(active->get<bool>());
    }
    if (member[kTransform] != nullptr) {
      const PointerStep at(pointer_, "transform");
      ReadTransform(*member[kTransform], *object);
    }
    if (member[kComponents] != nullptr) {
      const Json& components = ArrayAt(*member[kComponents], "components");
      const PointerStep at(pointer_, "components");
      object->components_.reserve(components.size());
      for (size_t i = 0; i < components.size(); ++i) {
        const PointerStep element(pointer_, i);
        BuildComponent(components[i], *object);
      }
    }
    if (member[kChildren] != nullptr) {
      const Json& children = ArrayAt(*member[kChildren], "children");
      const PointerStep at(pointer_, "children");
      if (!children.empty() && depth_ == kMaxDepth) {
        Fail(pointer_, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
      }
      ++depth_;
      object->transform()->ReserveChildren(children.size());
      BuildObjects(children, object);
      --depth_;
    }
    return *object;
  }

  // One object (a resource): paths start at its name.
  void BuildSingle(const Json& data) {
    GameObject& object = BuildObject(data, nullptr);
    byName_.Add(&object);
  }

  void BuildScene(const Json& data) {
    if (!data.is_object()) Fail(pointer_, "expected an object, got " + JsonTypeName(data));
    const Json* list = Pick<1>(data, {"objects"}, "scene")[0];
    if (list == nullptr) Fail(pointer_, "missing \"objects\"");
    const Json& objects = ArrayAt(*list, "objects");
    const PointerStep at(pointer_, "objects");
    const size_t count = CountObjects(objects, 0);
    byName_.Reserve(count);
    out_.objects.reserve(count);
    BuildObjects(objects, nullptr);
  }

  void ResolveReferences() {
    // By index: resolving a binding may queue the reference of its argument, which may move the
    // list. Each reference is moved out, not copied: a copy is three heap blocks, thousands of
    // times a level.
    for (size_t i = 0; i < context_.references.size(); ++i) {
      const PendingReference ref = std::move(context_.references[i]);
      GameObject* target = FindPath(ref.path);
      if (target == nullptr) Fail(ref.pointer, "no object at \"" + ref.path + "\"");
      const std::string error = ref.apply(target);
      if (!error.empty()) Fail(ref.pointer, error);
    }
  }

 private:
  [[noreturn]] void FailAt(std::string_view key, const std::string& what) {
    const PointerStep at(pointer_, key);
    Fail(pointer_, what);
  }

  // How many objects the list holds with their children, to size the build's tables once: only a
  // guess where the data is broken, which the build then refuses.
  size_t CountObjects(const Json& list, int depth) {
    size_t count = list.size();
    if (depth == kMaxDepth) return count;
    for (const Json& object : list) {
      if (const Json* children = Member(object, "children", childrenKey_);
          children && children->is_array())
        count += CountObjects(*children, depth + 1);
    }
    return count;
  }

  // The member `key` of `object` (null when it has none); `seen` keeps where that key's text sat
  // last, which in a pack is where it sits every time (KnownTexts).
  static const Json* Member(const Json& object, std::string_view key, std::string_view& seen) {
    for (const JsonMember& member : object.items()) {
      const JsonKey found = member.key;
      if (found.data() == seen.data() && found.size() == seen.size()) return &member.value;
      if (SameText(found, key)) {
        seen = found;
        return &member.value;
      }
    }
    return nullptr;
  }

  // The members of `object` in the order of `keys` (null where absent); any other key is refused.
  template <size_t N>
  std::array<const Json*, N> Pick(const Json& object, const std::array<std::string_view, N>& keys,
                                  const char* what) {
    std::array<const Json*, N> found{};
    for (const JsonMember& member : object.items()) {
      const JsonKey key = member.key;
      if (const size_t* known = knownKeys_.Find(key, keys.data())) {
        found[*known] = &member.value;
        continue;
      }
      const auto at = std::find_if(keys.begin(), keys.end(), [key](std::string_view allowed) {
        return SameText(allowed, key);
      });
      if (at == keys.end()) FailAt(key, std::string("unknown ") + what + " key \"" + key + "\"");
      const auto place = static_cast<size_t>(at - keys.begin());
      knownKeys_.Note(key, keys.data(), place);
      found[place] = &member.value;
    }
    return found;
  }

  // The string member `key`, whose value is `value` (null when the object has none).
  std::string_view StringAt(const Json* value, std::string_view key) {
    if (value == nullptr) Fail(pointer_, "missing \"" + std::string(key) + "\"");
    if (!value->is_string()) FailAt(key, "expected a string, got " + JsonTypeName(*value));
    return value->get<std::string_view>();
  }

  const Json& ArrayAt(const Json& value, std::string_view key) {
    if (!value.is_array()) FailAt(key, "expected an array, got " + JsonTypeName(value));
    return value;
  }

  void ReadTransform(const Json& data, GameObject& object) {
    if (!data.is_object()) Fail(pointer_, "expected an object, got " + JsonTypeName(data));
    enum { kPosition, kRotation, kScale };
    const auto member = Pick<3>(data, {"position", "rotation", "scale"}, "transform");
    Transform& t = *object.transform();
    glm::vec3 v{0};
    if (ReadVector(member[kPosition], "position", v)) t.SetLocalPosition(v);
    if (ReadVector(member[kRotation], "rotation", v)) t.SetLocalEulerAngles(v);
    if (ReadVector(member[kScale], "scale", v)) t.SetLocalScale(v);
  }

  // Reads the 3-vector member `key` (null when absent); false when there is none.
  bool ReadVector(const Json* value, std::string_view key, glm::vec3& v) {
    if (value == nullptr) return false;
    if (ReadFloats(*value, 3, &v.x)) return true;  // sound data builds no pointer
    const PointerStep at(pointer_, key);
    Check(LoadVector(*value, 3, &v.x, pointer_));
    return true;
  }

  void BuildComponent(const Json& data, GameObject& object) {
    if (!data.is_object()) Fail(pointer_, "expected an object, got " + JsonTypeName(data));
    const std::string_view className = StringAt(Member(data, "class", classKey_), "class");
    const ClassInfo* info = FindClass(className);
    if (info == nullptr) FailAt("class", "unknown class \"" + std::string(className) + "\"");
    Component* component = object.AddComponent(info->create(), info);
    for (const auto& [key, value] : data.items()) {
      const ComponentKey meaning = MeaningOf(key, *info);
      if (meaning.kind == ComponentKey::kClass) continue;
      const PointerStep at(pointer_, key);
      if (meaning.kind == ComponentKey::kEnabled) {
        if (!value.is_boolean()) Fail(pointer_, "expected a boolean, got " + JsonTypeName(value));
        component->SetEnabled(value.get<bool>());
        continue;
      }
      if (meaning.field == nullptr) Fail(pointer_, info->name + " has no field \"" + key + "\"");
      Check(meaning.field->load(*component, value, context_, pointer_));
    }
  }

  // What a key of a component's data is: its class, its enabled flag or one of its fields (null
  // for a key the class has no field of).
  struct ComponentKey {
    enum Kind { kClass, kEnabled, kField } kind = kField;
    const FieldInfo* field = nullptr;
  };
  ComponentKey MeaningOf(std::string_view key, const ClassInfo& info) {
    if (const ComponentKey* known = knownFields_.Find(key, &info)) return *known;
    ComponentKey meaning;
    if (SameText(key, "class")) {
      meaning.kind = ComponentKey::kClass;
    } else if (SameText(key, "enabled")) {
      meaning.kind = ComponentKey::kEnabled;
    } else {
      meaning.field = info.FindField(key);
      if (meaning.field == nullptr) return meaning;  // refused at once; nothing to remember
    }
    knownFields_.Note(key, &info, meaning);
    return meaning;
  }

  // A level uses a few classes over and over (shapes, control points, tyres), often one after
  // another: the classes found last are asked first, the newest in front.
  const ClassInfo* FindClass(std::string_view name) {
    if (const ClassInfo* const* known = knownClasses_.Find(name, nullptr)) return *known;
    const ClassInfo* info = FindClassByName(name);
    if (info != nullptr) knownClasses_.Note(name, nullptr, info);
    return info;
  }
  const ClassInfo* FindClassByName(std::string_view name) {
    for (size_t i = 0; i < recentClasses_.size(); ++i) {
      const ClassInfo* info = recentClasses_[i];
      if (info == nullptr) break;
      if (SameText(info->name, name)) {
        std::rotate(recentClasses_.begin(), recentClasses_.begin() + static_cast<long>(i),
                    recentClasses_.begin() + static_cast<long>(i) + 1);
        return info;
      }
    }
    const ClassInfo* info = Registry::Global().Find(name);
    if (info != nullptr) {
      std::rotate(recentClasses_.begin(), recentClasses_.end() - 1, recentClasses_.end());
      recentClasses_[0] = info;
    }
    return info;
  }

  // Walks the path a name at a time through the siblings' names that the build recorded, so the
  // thousands of references of a level cost a few lookups each.
  GameObject* FindPath(std::string_view path) const {
    const GameObject* parent = nullptr;
    GameObject* found = nullptr;
    for (;;) {
      const size_t slash = path.find('/');
      found = byName_.Find(parent, path.substr(0, slash));
      if (found == nullptr) return nullptr;
      if (slash == std::string_view::npos) return found;
      parent = found;
      path.remove_prefix(slash + 1);
    }
  }

  // The engine walks hierarchies recursively; a deeper scene is surely broken data and would
  // overflow the stack instead of being refused.
  static constexpr int kMaxDepth = 100;

  Scene* scene_;
  BuiltObjects& out_;
  LoadContext context_;
  int depth_ = 0;
  std::string pointer_;
  SiblingIndex byName_;
  std::array<const ClassInfo*, 6> recentClasses_{};
  std::string_view childrenKey_, classKey_;  // where those keys' texts were last seen
  KnownTexts<size_t> knownKeys_;
  KnownTexts<ComponentKey> knownFields_;
  KnownTexts<const ClassInfo*> knownClasses_;
};

BuiltObjects SceneReader::Build(const Json& data, const std::string& source, Scene* scene,
                                bool single) {
  BuiltObjects out;
  try {
    Builder builder(scene, out);
    if (single) {
      builder.BuildSingle(data);
    } else {
      builder.BuildScene(data);
    }
    builder.ResolveReferences();
  } catch (const DataError& e) {
    out.objects.clear();
    out.error = source + ": " + e.message;
  }
  return out;
}

BuiltObjects SceneReader::Build(const nlohmann::json& data, const std::string& source, Scene* scene,
                                bool single) {
  const JsonDocument document = JsonDocument::Parse(data.dump());
  if (!document.ok()) return {{}, source + ": " + document.error()};
  return Build(document.root(), source, scene, single);
}

namespace {

#ifndef TRACKSIDE_PACK_DIR
#define TRACKSIDE_PACK_DIR ""
#endif

std::string& PackFolderSetting() {
  static std::string folder = TRACKSIDE_PACK_DIR;
  return folder;
}

// The pack of `path` when there is one made from the file as it is now. Packs are found by the
// file's name alone, so a file that is not there has none: another data folder that lacks a scene
// must not get the build's. A pack out of date is passed over in silence (the JSON was
// regenerated and the build has not run since); a damaged one says so.
bool ReadPack(const std::string& path, JsonDocument& document) {
  const std::string pack = SceneReader::PackPathOf(path);
  JsonPackStamp packed, now;
  if (pack.empty() || !StampOfFile(pack, packed) || !StampOfFile(path, now)) return false;
  std::string bytes;
  if (!ReadDataFile(pack, bytes).empty() || !ReadJsonPackStamp(bytes, packed)) return false;
  if (!(packed == now)) return false;
  JsonDocument unpacked = JsonDocument::Unpack(std::move(bytes));
  if (!unpacked.ok()) {
    Log::Write(pack + ": " + unpacked.error() + "; reading " + path + " instead");
    return false;
  }
  document = std::move(unpacked);
  return true;
}

// A data folder may hold a scene as its pack alone, beside where its JSON would be
// ("scenes/gameplay.pack" for "scenes/gameplay.json"), as the browser's download does: there is
// no JSON to stamp it against, so it is read as it stands. False when there is no such pack.
bool ReadPackInsteadOfJson(const std::string& path, JsonDocument& document, std::string& error) {
  if (path.size() <= 5 || path.compare(path.size() - 5, 5, ".json") != 0) return false;
  const std::string pack = path.substr(0, path.size() - 5) + ".pack";
  std::string bytes;
  if (!ReadDataFile(pack, bytes).empty()) return false;
  document = JsonDocument::Unpack(std::move(bytes));
  if (!document.ok()) error = pack + ": " + document.error();
  return true;
}

}  // namespace

void SceneReader::SetPackFolder(std::string folder) {
  PackFolderSetting() = std::move(folder);
}

const std::string& SceneReader::packFolder() {
  return PackFolderSetting();
}

std::string SceneReader::PackPathOf(const std::string& path) {
  const std::string& folder = packFolder();
  if (folder.empty()) return "";
  const size_t slash = path.find_last_of('/');
  const size_t folderStart =
      slash == std::string::npos || slash == 0 ? 0 : path.find_last_of('/', slash - 1) + 1;
  std::string name = path.substr(folderStart);
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0)
    name.resize(name.size() - 5);
  return folder + "/" + name + ".pack";
}

BuiltObjects SceneReader::ReadFile(const std::string& path, Scene* scene, bool single) {
  JsonDocument document;
  if (!ReadPack(path, document)) {
    std::string text;
    if (const std::string error = ReadDataFile(path, text); !error.empty()) {
      std::string packError;
      if (!ReadPackInsteadOfJson(path, document, packError)) return {{}, path + ": /: " + error};
      if (!packError.empty()) return {{}, packError};
    } else {
      document = JsonDocument::Parse(std::move(text));
      if (!document.ok()) return {{}, path + ": " + document.error()};
    }
  }
  return Build(document.root(), path, scene, single);
}

}  // namespace ts
