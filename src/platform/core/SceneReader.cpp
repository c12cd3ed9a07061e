#include "platform/core/SceneReader.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/JsonDocument.h"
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

void CheckKeys(const Json& object, const std::string& pointer,
               std::initializer_list<const char*> allowed, const char* what) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const char* a : allowed) known = known || key == a;
    if (!known)
      Fail(pointer + "/" + JsonPointerToken(key),
           std::string("unknown ") + what + " key \"" + key + "\"");
  }
}

// Read in one piece where the size is known up front (a file), else as a stream gives it.
std::string WholeFile(std::ifstream& file) {
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0, std::ios::beg);
  if (size < 0 || !file) {
    file.clear();
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  std::string text(static_cast<size_t>(size), '\0');
  file.read(text.data(), size);
  text.resize(static_cast<size_t>(file.gcount()));
  return text;
}

}  // namespace

class SceneReader::Builder {
 public:
  Builder(Scene* scene, BuiltObjects& out) : scene_(scene), out_(out) {}

  // Builds the objects of a list (the roots, or the children of `parent`). References are paths
  // of names, so names are unique among siblings and never empty or holding a '/'.
  void BuildObjects(const Json& list, const std::string& pointer, GameObject* parent) {
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = pointer + "/" + std::to_string(i);
      const std::string& name = BuildObject(list[i], at, parent).name();
      if (names.insert(name).second) continue;
      Fail(at + "/name",
           parent ? "\"" + parent->name() + "\" already has a child named \"" + name + "\""
                  : "another root object is already named \"" + name + "\"");
    }
  }

  GameObject& BuildObject(const Json& data, const std::string& pointer, GameObject* parent) {
    if (!data.is_object()) Fail(pointer, "expected an object, got " + JsonTypeName(data));
    CheckKeys(data, pointer, {"name", "tag", "active", "transform", "components", "children"},
              "object");
    const std::string name = RequireString(data, "name", pointer);
    if (name.empty()) Fail(pointer + "/name", "an object name must not be empty");
    if (name.find('/') != std::string::npos) {
      Fail(pointer + "/name",
           "object name \"" + name + "\" holds a '/', which separates names in paths");
    }
    auto made = std::make_unique<GameObject>(name, scene_);
    GameObject* object = made.get();
    object->SetBuilding(true);
    out_.objects.push_back(std::move(made));
    if (parent != nullptr) object->transform()->SetParent(parent->transform(), false);
    if (data.contains("tag")) object->SetTag(RequireString(data, "tag", pointer));
    if (data.contains("active")) {
      const Json& active = data["active"];
      if (!active.is_boolean())
        Fail(pointer + "/active", "expected a boolean, got " + JsonTypeName(active));
      object->SetActive(active.get<bool>());
    }
    if (data.contains("transform"))
      ReadTransform(data["transform"], pointer + "/transform", *object);
    if (data.contains("components")) {
      const Json& components = RequireArray(data, "components", pointer);
      for (size_t i = 0; i < components.size(); ++i) {
        BuildComponent(components[i], pointer + "/components/" + std::to_string(i), *object);
      }
    }
    if (data.contains("children")) {
      const Json& children = RequireArray(data, "children", pointer);
      if (!children.empty() && depth_ == kMaxDepth) {
        Fail(pointer + "/children",
             "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
      }
      ++depth_;
      BuildObjects(children, pointer + "/children", object);
      --depth_;
    }
    return *object;
  }

  void ResolveReferences() {
    // By index: resolving a binding may queue the reference of its argument.
    for (size_t i = 0; i < context_.references.size(); ++i) {
      const PendingReference ref = context_.references[i];
      GameObject* target = FindPath(ref.path);
      if (target == nullptr) Fail(ref.pointer, "no object at \"" + ref.path + "\"");
      const std::string error = ref.apply(target);
      if (!error.empty()) Fail(ref.pointer, error);
    }
  }

 private:
  static std::string RequireString(const Json& data, const char* key, const std::string& pointer) {
    if (!data.contains(key)) Fail(pointer, std::string("missing \"") + key + "\"");
    const Json& value = data[key];
    if (!value.is_string())
      Fail(pointer + "/" + key, "expected a string, got " + JsonTypeName(value));
    return value.get<std::string>();
  }

  static const Json& RequireArray(const Json& data, const char* key, const std::string& pointer) {
    const Json& value = data[key];
    if (!value.is_array())
      Fail(pointer + "/" + key, "expected an array, got " + JsonTypeName(value));
    return value;
  }

  static void ReadTransform(const Json& data, const std::string& pointer, GameObject& object) {
    if (!data.is_object()) Fail(pointer, "expected an object, got " + JsonTypeName(data));
    CheckKeys(data, pointer, {"position", "rotation", "scale"}, "transform");
    Transform& t = *object.transform();
    glm::vec3 v{0};
    if (data.contains("position")) {
      Check(LoadVector(data["position"], 3, &v.x, pointer + "/position"));
      t.localPosition = v;
    }
    if (data.contains("rotation")) {
      Check(LoadVector(data["rotation"], 3, &v.x, pointer + "/rotation"));
      t.SetLocalEulerAngles(v);
    }
    if (data.contains("scale")) {
      Check(LoadVector(data["scale"], 3, &v.x, pointer + "/scale"));
      t.localScale = v;
    }
  }

  void BuildComponent(const Json& data, const std::string& pointer, GameObject& object) {
    if (!data.is_object()) Fail(pointer, "expected an object, got " + JsonTypeName(data));
    const std::string className = RequireString(data, "class", pointer);
    const ClassInfo* info = Registry::Global().Find(className);
    if (info == nullptr) Fail(pointer + "/class", "unknown class \"" + className + "\"");
    Component* component = object.AddComponent(info->create(), info);
    for (const auto& [key, value] : data.items()) {
      const std::string at = pointer + "/" + JsonPointerToken(key);
      if (key == "class") continue;
      if (key == "enabled") {
        if (!value.is_boolean()) Fail(at, "expected a boolean, got " + JsonTypeName(value));
        component->SetEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* field = info->FindField(key);
      if (field == nullptr) Fail(at, className + " has no field \"" + key + "\"");
      Check(field->load(*component, value, context_, at));
    }
  }

  static void Check(const std::string& error) {
    if (!error.empty()) throw DataError{error};
  }

  // Siblings' names are unique, so each path names one object: a map of every path answers the
  // thousands of references of a level without walking the objects for each.
  GameObject* FindPath(const std::string& path) {
    if (byPath_.empty()) {
      byPath_.reserve(out_.objects.size());
      for (const auto& o : out_.objects) byPath_.emplace(o->path(), o.get());
    }
    const auto found = byPath_.find(path);
    return found == byPath_.end() ? nullptr : found->second;
  }

  // The engine walks hierarchies recursively; a deeper scene is surely broken data and would
  // overflow the stack instead of being refused.
  static constexpr int kMaxDepth = 100;

  Scene* scene_;
  BuiltObjects& out_;
  LoadContext context_;
  int depth_ = 0;
  std::unordered_map<std::string, GameObject*> byPath_;
};

BuiltObjects SceneReader::Build(const Json& data, const std::string& source, Scene* scene,
                                bool single) {
  BuiltObjects out;
  try {
    Builder builder(scene, out);
    if (single) {
      builder.BuildObject(data, "", nullptr);
    } else {
      if (!data.is_object()) Fail("", "expected an object, got " + JsonTypeName(data));
      CheckKeys(data, "", {"objects"}, "scene");
      if (!data.contains("objects")) Fail("", "missing \"objects\"");
      const Json& objects = data["objects"];
      if (!objects.is_array()) Fail("/objects", "expected an array, got " + JsonTypeName(objects));
      builder.BuildObjects(objects, "/objects", nullptr);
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

BuiltObjects SceneReader::ReadFile(const std::string& path, Scene* scene, bool single) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {{}, path + ": /: cannot open the file"};
  const JsonDocument document = JsonDocument::Parse(WholeFile(file));
  if (!document.ok()) return {{}, path + ": " + document.error()};
  return Build(document.root(), path, scene, single);
}

}  // namespace ts
