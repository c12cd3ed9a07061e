// The one registry of component classes: their scene fields and their public operations by name.
// The scene loader sets fields from data, buttons call operations by name, timed calls find their
// operation here, and the play-script driver reads fields and calls operations by the same names.
//
// Each class describes itself once, in a static function the registry calls:
//
//   void GameController::Describe(ClassBuilder<GameController>& c) {
//     c.TS_FIELDS(GameController, trainBrakeRatio, currentSpeed)
//         .TS_STATIC_FIELDS(GameController, inst)
//         .TS_OPS(GameController, Level_Comp, Level_Fail);
//   }
//   ...
//   TS_REGISTER(Registry::Global(), GameController, PlayerController);
//
// Fields and operations keep the names of their members, so each name is spelled once:
// TS_FIELDS(GameController, trainBrakeRatio) is field("trainBrakeRatio",
// &GameController::trainBrakeRatio), and renaming the member cannot leave the scene's name for it
// behind. A member that needs more than its name (a setter, a list of words, an overload) is
// described by its own call, TS_NAMED giving the name and the member.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonValue.h"
#include "platform/core/OpBinding.h"
#include "platform/core/Value.h"

// The name of `member` of `Class` and the member itself, as a binding's first two arguments.
#define TS_NAMED(Class, member) #member, &Class::member

// Builder calls, one per member in the order given, each binding the member under its own name.
#define TS_FIELDS(Class, ...) TS_EACH_MEMBER_(field, Class, __VA_ARGS__)
#define TS_STATIC_FIELDS(Class, ...) TS_EACH_MEMBER_(staticField, Class, __VA_ARGS__)
#define TS_OPS(Class, ...) TS_EACH_MEMBER_(op, Class, __VA_ARGS__)

// Registers each class under its own name, in the order given (a base before its subclasses).
#define TS_REGISTER(registry, ...) TS_EXPAND_(TS_REGISTER_MORE_(registry, __VA_ARGS__))

// The repetition behind the lists above: each rescan by TS_EXPAND_ takes one more element, so a
// list may hold up to 342 names; a longer one leaves TS_EACH_AGAIN_ unexpanded and fails to build.
#define TS_EACH_MEMBER_(call, Class, first, ...) \
  call(TS_NAMED(Class, first)) __VA_OPT__(TS_EXPAND_(TS_EACH_MORE_(call, Class, __VA_ARGS__)))
#define TS_EACH_MORE_(call, Class, member, ...) \
  .call(TS_NAMED(Class, member)) __VA_OPT__(TS_EACH_AGAIN_ TS_PARENS_(call, Class, __VA_ARGS__))
#define TS_EACH_AGAIN_() TS_EACH_MORE_
#define TS_REGISTER_MORE_(registry, Class, ...) \
  (registry).Register<Class>(#Class)            \
      __VA_OPT__(; TS_REGISTER_AGAIN_ TS_PARENS_(registry, __VA_ARGS__))
#define TS_REGISTER_AGAIN_() TS_REGISTER_MORE_
#define TS_PARENS_ ()
#define TS_EXPAND_(...) TS_EXPAND4_(TS_EXPAND4_(TS_EXPAND4_(TS_EXPAND4_(__VA_ARGS__))))
#define TS_EXPAND4_(...) TS_EXPAND3_(TS_EXPAND3_(TS_EXPAND3_(TS_EXPAND3_(__VA_ARGS__))))
#define TS_EXPAND3_(...) TS_EXPAND2_(TS_EXPAND2_(TS_EXPAND2_(TS_EXPAND2_(__VA_ARGS__))))
#define TS_EXPAND2_(...) TS_EXPAND1_(TS_EXPAND1_(TS_EXPAND1_(TS_EXPAND1_(__VA_ARGS__))))
#define TS_EXPAND1_(...) __VA_ARGS__

namespace ts {

// Scene data as the loader reads it (JsonDocument).
using Json = JsonValue;

// An object reference in scene data waits until every object of the scene exists.
struct PendingReference {
  std::string path;     // scene path of the object ("Canvas/HUD/SpeedLever")
  std::string pointer;  // JSON pointer of the field, for messages
  // Takes the resolved object (never null) and returns what is wrong, or "" when it fits.
  std::function<std::string(GameObject*)> apply;
};

struct LoadContext {
  std::vector<PendingReference> references;
  // Set while a widget's value bindings load: their widget passes its value to an operation that
  // takes a number, so the binding may leave the argument out.
  bool bindingsTakeValue = false;
};

struct OpInfo;

// The objects and components whose memory is about to go (destroyed this frame, or with their
// scene), by address. Before it goes, the engine empties every registered field, array element,
// binding and static that names one of them, so each reads as missing from then on instead of
// pointing at freed memory. Addresses are only compared, never followed.
class Doomed {
 public:
  void Add(const void* address) { addresses_.push_back(address); }
  // Sorts what was added; Has answers only after it.
  void Seal();
  bool empty() const { return addresses_.empty(); }
  bool Has(const void* address) const;

 private:
  std::vector<const void*> addresses_;
};

// Empties, in a value of a field's type, whatever names something doomed.
using ForgetDoomed = std::function<void(Component&, const Doomed&)>;

struct FieldInfo {
  std::string name;
  std::string typeName;
  // Sets the field from scene data; returns "" or "/json/pointer: what is wrong".
  std::function<std::string(Component&, const Json&, LoadContext&, const std::string& pointer)>
      load;
  std::function<Value(const Component&)> read;
  // Set only for fields that can name an object or a component.
  ForgetDoomed forget;
};

struct StaticFieldInfo {
  std::string name;
  std::function<Value()> read;
  // Set only for statics that can name an object or a component.
  std::function<void(const Doomed&)> forget;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<StaticFieldInfo> staticFields;
  std::vector<OpInfo> ops;
  std::vector<std::function<void()>> resetStatics;
  // One per static that names a component instance: empties it when it names `destroyed`.
  std::vector<std::function<void(const Component* destroyed)>> forgetInstance;
  // Positions in `fields` of those that can name an object or a component.
  std::vector<size_t> referenceFields;

  const FieldInfo* FindField(std::string_view field) const;
  const StaticFieldInfo* FindStaticField(std::string_view field) const;
  const OpInfo* FindOp(std::string_view op) const;
};

// How a field type is read from scene data and shown to play scripts. A codec of a type that can
// name an object or a component also has `static void Forget(F&, const Doomed&)`.
template <class F, class = void>
struct FieldCodec;

template <class F>
concept NamesObjects = requires(F& f, const Doomed& d) {
  FieldCodec<F>::Forget(f, d);
};

// The field's forgetter, or none for a field that cannot name an object.
template <class T, class F>
ForgetDoomed ForgetterOf(F T::*member) {
  if constexpr (NamesObjects<F>) {
    return [member](Component& c, const Doomed& d) {
      FieldCodec<F>::Forget(static_cast<T&>(c).*member, d);
    };
  } else {
    return {};
  }
}

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // Takes the fields and operations of a registered base class.
  template <class Base>
  ClassBuilder& inherit();

  template <class F>
  ClassBuilder& field(const std::string& name, F T::*member) {
    info_.fields.push_back(FieldInfo{
        name, FieldCodec<F>::TypeName(),
        [member](Component& c, const Json& j, LoadContext& ctx, const std::string& pointer) {
          return FieldCodec<F>::Load(static_cast<T&>(c).*member, j, ctx, pointer);
        },
        [member](const Component& c) {
          return FieldCodec<F>::Read(static_cast<const T&>(c).*member);
        },
        ForgetterOf(member)});
    return *this;
  }

  // A field that scene data sets through the class's own setter and play scripts read through
  // its getter, so the class's rules for it (clamping, rounding) hold for data too. Plain values
  // only: the setter gets a copy.
  template <class F>
  ClassBuilder& field(const std::string& name, F (T::*get)() const, void (T::*set)(F)) {
    return addField<F>(
        name, [set](T& t, F v) { (t.*set)(v); }, [get](const T& t) { return (t.*get)(); });
  }
  template <class F>
  ClassBuilder& field(const std::string& name, F T::*member, void (T::*set)(F)) {
    return addField<F>(
        name, [set](T& t, F v) { (t.*set)(v); }, [member](const T& t) { return t.*member; });
  }

  // A string field that takes one of a few words ("horizontal" or "vertical").
  ClassBuilder& field(const std::string& name, std::string T::*member,
                      std::initializer_list<const char*> words);

  // Bindings of a widget that passes its value along (a slider's value-changed): an operation
  // that takes a number gets the value, so its argument may be left out in the scene.
  ClassBuilder& valueBindings(const std::string& name, std::vector<OpBinding> T::*member);

  // A static member: readable by play scripts without an instance, and put back to the value it
  // had at start-up whenever a new engine is made, so tests stay independent. One that names a
  // component (`inst`) is emptied when that component is destroyed, so nothing reads it freed.
  template <class F>
  ClassBuilder& staticField(const std::string& name, F* member) {
    std::function<void(const Doomed&)> forget;
    if constexpr (NamesObjects<F>) {
      forget = [member](const Doomed& d) { FieldCodec<F>::Forget(*member, d); };
    }
    info_.staticFields.push_back(
        {name, [member] { return FieldCodec<F>::Read(*member); }, std::move(forget)});
    resetStatic(member);
    if constexpr (std::is_pointer_v<F> &&
                  std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<F>>>) {
      info_.forgetInstance.push_back([member](const Component* destroyed) {
        if (*member != nullptr && static_cast<const Component*>(*member) == destroyed) {
          *member = nullptr;
        }
      });
    }
    return *this;
  }

  // A static member that only needs putting back (events, counters without a scene name).
  template <class F>
  ClassBuilder& resetStatic(F* member) {
    if constexpr (std::is_copy_constructible_v<F>) {
      info_.resetStatics.push_back([member, initial = *member] { *member = initial; });
    } else {
      info_.resetStatics.push_back([member] { member->Clear(); });
    }
    return *this;
  }

  ClassBuilder& op(const std::string& name, void (T::*method)()) {
    return addOp(name, ArgKind::None,
                 [method](Component& c, const OpArg&) { (static_cast<T&>(c).*method)(); });
  }
  ClassBuilder& op(const std::string& name, void (T::*method)(bool)) {
    return addOp(name, ArgKind::Bool, [method](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*method)(std::get<bool>(a));
    });
  }
  ClassBuilder& op(const std::string& name, void (T::*method)(int)) {
    return addOp(name, ArgKind::Int, [method](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*method)(std::get<int>(a));
    });
  }
  ClassBuilder& op(const std::string& name, void (T::*method)(float)) {
    return addOp(name, ArgKind::Float, [method](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*method)(std::get<float>(a));
    });
  }
  ClassBuilder& op(const std::string& name, void (T::*method)(const std::string&)) {
    return addOp(name, ArgKind::String, [method](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*method)(std::get<std::string>(a));
    });
  }
  ClassBuilder& op(const std::string& name, void (T::*method)(GameObject*)) {
    return addOp(name, ArgKind::Object, [method](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*method)(std::get<GameObject*>(a));
    });
  }

 private:
  ClassBuilder& addOp(const std::string& name, ArgKind kind,
                      std::function<void(Component&, const OpArg&)> call) {
    info_.ops.push_back({name, kind, std::move(call)});
    return *this;
  }

  template <class F, class Set, class Get>
  ClassBuilder& addField(const std::string& name, Set set, Get get) {
    info_.fields.push_back(FieldInfo{
        name,
        FieldCodec<F>::TypeName(),
        [set](Component& c, const Json& j, LoadContext& ctx, const std::string& pointer) {
          F loaded{};
          std::string error = FieldCodec<F>::Load(loaded, j, ctx, pointer);
          if (error.empty()) set(static_cast<T&>(c), loaded);
          return error;
        },
        [get](const Component& c) { return FieldCodec<F>::Read(get(static_cast<const T&>(c))); },
        {}});
    return *this;
  }

  ClassInfo& info_;
};

class Registry {
 public:
  // The program's registry; classes register once at start-up.
  static Registry& Global();

  // Registers T under `name` with the fields and operations that T::Describe gives.
  // Registering the same class again changes nothing. Throws std::logic_error, registering
  // nothing, when T inherits the fields of a class that is not registered yet.
  template <class T>
  ClassInfo& Register(const std::string& name) {
    if (ClassInfo* existing = Find(name)) return *existing;
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = typeid(T);
    info->create = [] { return std::make_unique<T>(); };
    ClassBuilder<T> builder(*info);
    T::Describe(builder);
    return Add(std::move(info));
  }

  ClassInfo* Find(std::string_view name) const;
  ClassInfo* Find(std::type_index type) const;
  template <class T>
  ClassInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  // Every class in registration order.
  const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }

  // Puts every registered static member back to its start-up value.
  void ResetStatics() const;
  // Empties every registered static that names `destroyed`; the engine calls it as a component
  // goes away, whichever class's static names it.
  void ForgetInstance(const Component* destroyed) const;
  // Empties every registered static (of any class) that names something doomed.
  void ForgetStatics(const Doomed& doomed) const;
  // Empties every registered field of `holder` (a list's elements one by one) that does.
  static void ForgetFields(Component& holder, const Doomed& doomed);

 private:
  ClassInfo& Add(std::unique_ptr<ClassInfo> info);
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::map<std::string, ClassInfo*, std::less<>> byName_;
  std::map<std::type_index, ClassInfo*> byType_;
  std::vector<const std::function<void(const Component*)>*> instanceStatics_;
};

// A base registered after its subclass would leave the subclass without the base's fields, and
// scene data setting them would be refused far from the cause: the registration fails instead.
template <class T>
template <class Base>
ClassBuilder<T>& ClassBuilder<T>::inherit() {
  static_assert(std::is_base_of_v<Base, T>, "inherit<Base>() takes a base class of the class");
  ClassInfo* base = Registry::Global().Find<Base>();
  if (base == nullptr) {
    throw std::logic_error("registering \"" + info_.name +
                           "\": its base class is not registered yet; register the base first");
  }
  info_.fields.insert(info_.fields.end(), base->fields.begin(), base->fields.end());
  info_.ops.insert(info_.ops.end(), base->ops.begin(), base->ops.end());
  return *this;
}

// ---- Field codecs ----------------------------------------------------------------------------

std::string JsonTypeName(const Json& j);
std::string LoadVector(const Json& j, int size, float* out, const std::string& pointer);
// LoadVector without a message: true when `j` is an array of `size` numbers that floats hold.
bool ReadFloats(const Json& j, int size, float* out);
// Reads a number that a float can hold; returns what is wrong ("" when it fits). A double such as
// 1e39 would silently become infinity.
std::string ToFloat(const Json& j, float& out);

// Reads a path to a scene object: "" when the data is null or a string, which then becomes a
// reference that `resolve` gets once every object exists.
std::string LoadObjectPath(const Json& j, LoadContext& ctx, const std::string& pointer,
                           std::function<std::string(GameObject*)> resolve);
// Checks that `j` is an array and gives its length; "" or what is wrong.
std::string ArrayLength(const Json& j, const std::string& pointer, size_t& length);
const Json& ArrayElement(const Json& j, size_t index);

template <>
struct FieldCodec<bool> {
  static const char* TypeName() { return "a boolean"; }
  static std::string Load(bool& f, const Json& j, LoadContext&, const std::string& pointer);
  static Value Read(bool f) { return {f}; }
};

template <>
struct FieldCodec<int> {
  static const char* TypeName() { return "an integer"; }
  static std::string Load(int& f, const Json& j, LoadContext&, const std::string& pointer);
  static Value Read(int f) { return {static_cast<double>(f)}; }
};

template <>
struct FieldCodec<float> {
  static const char* TypeName() { return "a number"; }
  static std::string Load(float& f, const Json& j, LoadContext&, const std::string& pointer);
  static Value Read(float f) { return {static_cast<double>(f)}; }
};

template <>
struct FieldCodec<std::string> {
  static const char* TypeName() { return "a string"; }
  static std::string Load(std::string& f, const Json& j, LoadContext&, const std::string& pointer);
  static Value Read(const std::string& f) { return {f}; }
};

// Shown to play scripts as a 3-vector with z = 0 (.x and .y read as usual).
template <>
struct FieldCodec<glm::vec2> {
  static const char* TypeName() { return "an array of 2 numbers"; }
  static std::string Load(glm::vec2& f, const Json& j, LoadContext&, const std::string& pointer) {
    return LoadVector(j, 2, &f.x, pointer);
  }
  static Value Read(const glm::vec2& f) { return {glm::vec3(f, 0)}; }
};

template <>
struct FieldCodec<glm::vec3> {
  static const char* TypeName() { return "an array of 3 numbers"; }
  static std::string Load(glm::vec3& f, const Json& j, LoadContext&, const std::string& pointer) {
    return LoadVector(j, 3, &f.x, pointer);
  }
  static Value Read(const glm::vec3& f) { return {f}; }
};

template <>
struct FieldCodec<glm::vec4> {
  static const char* TypeName() { return "an array of 4 numbers"; }
  static std::string Load(glm::vec4& f, const Json& j, LoadContext&, const std::string& pointer) {
    return LoadVector(j, 4, &f.x, pointer);
  }
  static Value Read(const glm::vec4& f) { return {f}; }
};

// A reference to a scene object, written as its path; null for none.
template <>
struct FieldCodec<GameObject*> {
  static const char* TypeName() { return "an object path"; }
  static std::string Load(GameObject*& f, const Json& j, LoadContext& ctx,
                          const std::string& pointer) {
    f = nullptr;
    return LoadObjectPath(j, ctx, pointer, [&f](GameObject* target) {
      f = target;
      return std::string();
    });
  }
  static Value Read(GameObject* f) { return {f}; }
  static void Forget(GameObject*& f, const Doomed& d) {
    if (f != nullptr && d.Has(f)) f = nullptr;
  }
};

// A reference to a component: the path of its object, which must carry a component of that class.
template <class C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static const char* TypeName() { return "an object path"; }
  static std::string Load(C*& f, const Json& j, LoadContext& ctx, const std::string& pointer) {
    f = nullptr;
    return LoadObjectPath(j, ctx, pointer, [&f](GameObject* target) {
      f = target->GetComponent<C>();
      if (f != nullptr) return std::string();
      return "object \"" + target->name() + "\" has no " + ComponentName();
    });
  }
  static Value Read(C* f) { return {static_cast<Component*>(f)}; }
  static void Forget(C*& f, const Doomed& d) {
    if (f != nullptr && d.Has(static_cast<const Component*>(f))) f = nullptr;
  }

 private:
  static std::string ComponentName();
};

template <class C>
std::string FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>>::ComponentName() {
  ClassInfo* info = Registry::Global().Find<C>();
  return info != nullptr ? info->name : std::string("component of the expected class");
}

template <class E>
struct FieldCodec<std::vector<E>> {
  static std::string TypeName() { return std::string("an array of ") + FieldCodec<E>::TypeName(); }
  static std::string Load(std::vector<E>& f, const Json& j, LoadContext& ctx,
                          const std::string& pointer) {
    size_t length = 0;
    if (std::string error = ArrayLength(j, pointer, length); !error.empty()) return error;
    // Sized before loading so references into the elements stay put.
    f.assign(length, E{});
    // One pointer string for every element: a long list builds no string per element.
    std::string at = pointer + "/";
    const size_t stem = at.size();
    for (size_t i = 0; i < length; ++i) {
      at.resize(stem);
      at += std::to_string(i);
      std::string error = FieldCodec<E>::Load(f[i], ArrayElement(j, i), ctx, at);
      if (!error.empty()) return error;
    }
    return "";
  }
  static Value Read(const std::vector<E>& f) {
    auto list = std::make_shared<ValueList>();
    for (const E& e : f) list->push_back(FieldCodec<E>::Read(e));
    return {list};
  }
  // An element that named something doomed stays in its place, empty, so indices keep meaning.
  static void Forget(std::vector<E>& f, const Doomed& d) requires NamesObjects<E> {
    for (E& e : f) FieldCodec<E>::Forget(e, d);
  }
};

template <>
struct FieldCodec<OpBinding> {
  static const char* TypeName() { return "a binding {\"op\", \"target\", \"arg\"}"; }
  static std::string Load(OpBinding& f, const Json& j, LoadContext& ctx,
                          const std::string& pointer);
  static Value Read(const OpBinding& f) { return {f.op}; }
  // A binding whose target went does nothing; one whose object argument went passes none.
  static void Forget(OpBinding& f, const Doomed& d);
};

// ---- Field builders that need the codecs ------------------------------------------------------

template <class T>
ClassBuilder<T>& ClassBuilder<T>::field(const std::string& name, std::string T::*member,
                                        std::initializer_list<const char*> words) {
  std::vector<std::string> allowed(words.begin(), words.end());
  std::string list;
  for (const std::string& w : allowed) list += (list.empty() ? "\"" : ", \"") + w + "\"";
  info_.fields.push_back(
      FieldInfo{name,
                "one of " + list,
                [member, allowed, list](Component& c, const Json& j, LoadContext& ctx,
                                        const std::string& pointer) {
                  std::string word;
                  std::string error = FieldCodec<std::string>::Load(word, j, ctx, pointer);
                  if (!error.empty()) return error;
                  if (std::find(allowed.begin(), allowed.end(), word) == allowed.end()) {
                    return pointer + ": expected one of " + list + ", got \"" + word + "\"";
                  }
                  static_cast<T&>(c).*member = word;
                  return std::string();
                },
                [member](const Component& c) { return Value{static_cast<const T&>(c).*member}; },
                {}});
  return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::valueBindings(const std::string& name,
                                                std::vector<OpBinding> T::*member) {
  info_.fields.push_back(FieldInfo{
      name, FieldCodec<std::vector<OpBinding>>::TypeName(),
      [member](Component& c, const Json& j, LoadContext& ctx, const std::string& pointer) {
        ctx.bindingsTakeValue = true;
        std::string error =
            FieldCodec<std::vector<OpBinding>>::Load(static_cast<T&>(c).*member, j, ctx, pointer);
        ctx.bindingsTakeValue = false;
        return error;
      },
      [member](const Component& c) {
        return FieldCodec<std::vector<OpBinding>>::Read(static_cast<const T&>(c).*member);
      },
      ForgetterOf(member)});
  return *this;
}

}  // namespace ts
