/*
 * Turns a dotted name into a value of the running game by finding a starting point and walking on
 * from it one step at a time. ResolveField cuts the name into a class part and steps, takes a
 * static field or asks FindInstance for a component, then hands the value so far to Apply for each
 * step; Apply picks the reader by the kind of value. The first step that fails ends the walk, and
 * its non-empty missing text tells the caller why. No state is kept between calls.
 */
#include "app/FieldPath.h"

#include <cctype>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace ts {

namespace {

// One step of a path after the class: ".name" or "[index]".
struct Step {
  std::string member;
  // Stays -1 for a ".name" step; zero or more marks an "[index]" step, which leaves member empty.
  int index = -1;
};

// Cuts ".field[3].other" into the steps field, 3 and other. A dot with no name, an empty or
// unclosed bracket, or other text between steps returns false, with the parts read so far left in
// steps.
bool SplitSteps(const std::string& text, std::vector<Step>& steps) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '.') {
      size_t end = i + 1;
      while (end < text.size() && text[end] != '.' && text[end] != '[') ++end;
      if (end == i + 1) return false;
      steps.push_back({text.substr(i + 1, end - i - 1)});
      i = end;
    } else if (text[i] == '[') {
      const size_t close = text.find(']', i);
      if (close == std::string::npos || close == i + 1) return false;
      const std::string digits = text.substr(i + 1, close - i - 1);
      // No list of the game is that long; a longer index would not fit an int.
      if (digits.size() > 9) return false;
      // Keeps letters and signs from std::stoi, which would throw on "x" and accept "-1".
      for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      }
      steps.push_back({"", std::stoi(digits)});
      i = close + 1;
    } else {
      return false;
    }
  }
  return true;
}

GameObject* FindObjectPath(const std::string& path) {
  for (Scene* scene : Engine::Current().scenes().loadedScenes()) {
    if (GameObject* found = scene->FindPath(path)) return found;
  }
  return nullptr;
}

// Tries the four names in order, passing over a field that holds null or no component. Whether the
// component is enabled is not looked at, unlike in the scan of FindInstance.
Component* StaticInstance(const ClassInfo& info) {
  for (const char* name : {"inst", "instance", "Instance", "instant"}) {
    if (const StaticFieldInfo* field = info.FindStaticField(name)) {
      Value v = field->read();
      if (auto* c = std::get_if<Component*>(&v.data); c && *c) return *c;
    }
  }
  return nullptr;
}

// The reason must not be empty: found() takes an empty text for success.
Resolved Missing(std::string why) {
  return {{}, std::move(why)};
}

Resolved Found(Value v) {
  return {std::move(v), ""};
}

// Fixed names come first, then component classes, then children, so a child called "name" or "tag"
// cannot be reached by this step. "transform" gives the object itself, which makes
// ".transform.position" and ".position" read the same.
Resolved ObjectMember(GameObject* object, const std::string& member) {
  Transform* t = object->transform();
  if (member == "activeSelf") return Found({object->activeSelf()});
  if (member == "activeInHierarchy") return Found({object->activeInHierarchy()});
  if (member == "name") return Found({object->name()});
  if (member == "tag") return Found({object->tag()});
  if (member == "transform" || member == "gameObject") return Found({object});
  if (member == "position") return Found({t->position()});
  if (member == "localPosition") return Found({t->localPosition()});
  if (member == "eulerAngles") return Found({t->eulerAngles()});
  if (member == "localEulerAngles") return Found({t->localEulerAngles()});
  if (member == "localScale") return Found({t->localScale()});
  // A registered class name ends the search here: if the object lacks that component, a child of
  // the same name is not tried.
  if (const ClassInfo* info = Registry::Global().Find(member)) {
    for (const auto& c : object->components()) {
      if (c->classInfo() == info && !c->destroyed()) return Found({c.get()});
    }
    return Missing("object \"" + object->path() + "\" has no " + member);
  }
  if (GameObject* child = object->FindChild(member)) return Found({child});
  return Missing("object \"" + object->path() + "\" has no member \"" + member + "\"");
}

// Looks at fields, static fields, audio state and the enabled flags before the object that owns
// the component. So "Class.position" gives the object's position unless the class has a field of
// that name.
Resolved ComponentMember(Component* component, const std::string& member) {
  if (const ClassInfo* info = component->classInfo()) {
    if (const FieldInfo* field = info->FindField(member)) return Found(field->read(*component));
    if (const StaticFieldInfo* field = info->FindStaticField(member)) return Found(field->read());
  }
  // Engine-type state that is no scene field. (A slider's value, an image's fillAmount and
  // color and an audio source's volume, pitch, loop and clip are registered fields.)
  if (auto* source = dynamic_cast<AudioSource*>(component)) {
    if (member == "isPlaying") return Found({source->isPlaying()});
    if (member == "time") return Found({static_cast<double>(source->time())});
  }
  if (member == "enabled") return Found({component->enabled()});
  if (member == "isActiveAndEnabled") return Found({component->isActiveAndEnabled()});
  return ObjectMember(component->gameObject(), member);
}

// The size keeps a three-part vector, passed in with w filled as 0, from answering to "w".
Resolved VectorMember(const glm::vec4& v, int size, const std::string& member) {
  static const char* names[] = {"x", "y", "z", "w"};
  for (int i = 0; i < size; ++i) {
    if (member == names[i]) return Found({static_cast<double>(v[i])});
  }
  return Missing("a vector has no member \"" + member + "\"");
}

Resolved Apply(const Value& current, const Step& step) {
  if (step.index >= 0) {
    auto* list = std::get_if<std::shared_ptr<ValueList>>(&current.data);
    if (list == nullptr) return Missing(current.Describe() + " is not a list");
    if (step.index >= static_cast<int>((*list)->size())) {
      return Missing("index " + std::to_string(step.index) + " is past the end of a list of " +
                     std::to_string((*list)->size()));
    }
    return Found((**list)[step.index]);
  }
  if (auto* c = std::get_if<Component*>(&current.data)) {
    if (*c == nullptr) return Missing("a null reference has no \"" + step.member + "\"");
    return ComponentMember(*c, step.member);
  }
  if (auto* o = std::get_if<GameObject*>(&current.data)) {
    if (*o == nullptr) return Missing("a null reference has no \"" + step.member + "\"");
    return ObjectMember(*o, step.member);
  }
  if (auto* v3 = std::get_if<glm::vec3>(&current.data)) {
    return VectorMember(glm::vec4(*v3, 0), 3, step.member);
  }
  if (auto* v4 = std::get_if<glm::vec4>(&current.data)) return VectorMember(*v4, 4, step.member);
  return Missing(current.Describe() + " has no member \"" + step.member + "\"");
}

}  // namespace

// With a path, the first matching component on that object that is not destroyed is taken, even a
// disabled one. Without a path, a static instance wins over the scan of loaded scenes, which
// accepts a match just when it is the single one.
InstanceLookup FindInstance(const std::string& qualifiedClass) {
  InstanceLookup out;
  const size_t colon = qualifiedClass.find(':');
  const std::string className =
      colon == std::string::npos ? qualifiedClass : qualifiedClass.substr(colon + 1);
  out.info = Registry::Global().Find(className);
  if (out.info == nullptr) {
    out.missing = "no component class \"" + className + "\"";
    return out;
  }
  if (colon != std::string::npos) {
    const std::string path = qualifiedClass.substr(0, colon);
    GameObject* object = FindObjectPath(path);
    if (object == nullptr) {
      out.missing = "no object at \"" + path + "\"";
      return out;
    }
    for (const auto& c : object->components()) {
      if (c->classInfo() == out.info && !c->destroyed()) {
        out.component = c.get();
        return out;
      }
    }
    out.missing = "object \"" + path + "\" has no " + className;
    return out;
  }
  if ((out.component = StaticInstance(*out.info))) return out;
  int count = 0;
  for (Scene* scene : Engine::Current().scenes().loadedScenes()) {
    for (const auto& object : scene->objects()) {
      for (const auto& c : object->components()) {
        if (c->classInfo() != out.info || !c->isActiveAndEnabled()) continue;
        ++count;
        out.component = c.get();
      }
    }
  }
  if (count == 0) out.missing = "no running " + className;
  if (count > 1) {
    out.component = nullptr;
    out.ambiguous = true;
    out.missing = std::to_string(count) + " running " + className +
                  " components; name one as path/to/object:" + className;
  }
  return out;
}

Resolved ResolveField(const std::string& name) {
  const size_t colon = name.find(':');
  // Searching from the colon on skips dots in the object path: in "a/b.1:Class.field" the colon is
  // at 5, so the dot at 3 is passed over and the one at 11 ends the class.
  const size_t dot = name.find('.', colon == std::string::npos ? 0 : colon);
  if (dot == std::string::npos) return Missing("\"" + name + "\" is not Class.field");
  std::vector<Step> steps;
  if (!SplitSteps(name.substr(dot), steps)) return Missing("\"" + name + "\" is not a field path");

  const std::string qualifiedClass = name.substr(0, dot);
  Resolved current;
  // The whole text is looked up, path included, so this shortcut serves a bare class name. Its
  // static field is read even if no instance is running, and it comes before an instance field of
  // the same name.
  const ClassInfo* info = Registry::Global().Find(qualifiedClass);
  const StaticFieldInfo* staticField = info ? info->FindStaticField(steps[0].member) : nullptr;
  size_t first = 0;
  if (staticField != nullptr) {
    current = Found(staticField->read());
    first = 1;
  } else {
    InstanceLookup lookup = FindInstance(qualifiedClass);
    if (lookup.component == nullptr) {
      Resolved r = Missing(lookup.missing);
      r.ambiguous = lookup.ambiguous;
      return r;
    }
    current = Found({lookup.component});
  }
  for (size_t i = first; i < steps.size(); ++i) {
    // Apply builds its result before the assignment, so the old value, and a list it holds, stays
    // alive while the step reads it.
    current = Apply(current.value, steps[i]);
    if (!current.found()) return current;
  }
  return current;
}

}  // namespace ts
