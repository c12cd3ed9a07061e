/*
 * Keeps the table of registered classes and turns scene JSON into their fields. Loaders return ""
 * or a message that starts with the JSON pointer of the faulty value. Whatever names another
 * object is queued in LoadContext::references and finished later, so a binding passes through
 * Load, ResolveOp and ConvertArg before OpBinding::Call can use it. When objects go, their
 * addresses are collected in a Doomed, sealed, and handed to the Forget functions, which clear the
 * pointers that match.
 */
#include "platform/core/Registry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ts {

const FieldInfo* ClassInfo::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields) {
    if (SameText(f.name, field)) return &f;
  }
  return nullptr;
}

const StaticFieldInfo* ClassInfo::FindStaticField(std::string_view field) const {
  for (const StaticFieldInfo& f : staticFields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

const OpInfo* ClassInfo::FindOp(std::string_view op) const {
  for (const OpInfo& o : ops) {
    if (o.name == op) return &o;
  }
  return nullptr;
}

Registry& Registry::Global() {
  static Registry registry;
  return registry;
}

ClassInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

ClassInfo* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

ClassInfo& Registry::Add(std::unique_ptr<ClassInfo> info) {
  // The plain pointer is taken before ownership moves into classes_. Both maps keep it, and it
  // stays valid as classes_ grows because the ClassInfo itself does not move.
  ClassInfo* added = info.get();
  // A second class of the same name takes over the lookup, while the first stays in classes_ and
  // still has its statics reset.
  byName_[added->name] = added;
  byType_[added->type] = added;
  // These are addresses of elements inside the class's own list, so forgetInstance must not grow
  // or shrink once the class is added.
  for (const auto& forget : added->forgetInstance) instanceStatics_.push_back(&forget);
  for (size_t i = 0; i < added->fields.size(); ++i) {
    // Only fields with a forget function are listed, which is why ForgetFields can call it without
    // a test. The indices hold only while the order of fields stays the same.
    if (added->fields[i].forget) added->referenceFields.push_back(i);
  }
  classes_.push_back(std::move(info));
  return *added;
}

void Registry::ResetStatics() const {
  for (const auto& info : classes_) {
    for (const auto& reset : info->resetStatics) reset();
  }
}

void Registry::ForgetInstance(const Component* destroyed) const {
  for (const auto* forget : instanceStatics_) (*forget)(destroyed);
}

void Registry::ForgetStatics(const Doomed& doomed) const {
  for (const auto& info : classes_) {
    for (const StaticFieldInfo& field : info->staticFields) {
      if (field.forget) field.forget(doomed);
    }
  }
}

void Registry::ForgetFields(Component& holder, const Doomed& doomed) {
  const ClassInfo* info = holder.classInfo();
  if (info == nullptr) return;
  for (size_t i : info->referenceFields) info->fields[i].forget(holder, doomed);
}

void Doomed::Seal() {
  // Has does a binary search, so sealing must come after the last address is added and before the
  // first lookup, with the same ordering in both.
  std::sort(addresses_.begin(), addresses_.end(), std::less<const void*>());
}

bool Doomed::Has(const void* address) const {
  // Addresses are compared as they are, so a caller must pass a pointer of the same base type as
  // the one collected; with multiple inheritance another base may have another address.
  return std::binary_search(addresses_.begin(), addresses_.end(), address,
                            std::less<const void*>());
}

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case JsonType::Null:
      return "null";
    case JsonType::Boolean:
      return "a boolean";
    case JsonType::String:
      return "a string";
    case JsonType::Array:
      return "an array";
    case JsonType::Object:
      return "an object";
    case JsonType::Integer:
    case JsonType::Unsigned:
      return "an integer";
    case JsonType::Number:
      return "a number";
  }
  return "an unsupported value";
}

namespace {

// The fast path of ToFloat: a number that a float holds, which it then gives.
bool FitsFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  // The comparison is made in double: 1e39 is refused here, before a cast that could not represent
  // it.
  const double value = j.get<double>();
  // Written so that NaN fails too.
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return false;
  // Rounding to the nearest float is accepted; only the range is checked.
  out = static_cast<float>(value);
  return true;
}

}  // namespace

bool ReadFloats(const Json& j, int size, float* out) {
  if (!j.is_array() || static_cast<int>(j.size()) != size) return false;
  const Json* element = j.begin();
  for (int i = 0; i < size; ++i) {
    // Elements before the bad one have already been written to `out`, so after a false its
    // contents are mixed.
    if (!FitsFloat(element[i], out[i])) return false;
  }
  return true;
}

std::string LoadVector(const Json& j, int size, float* out, const std::string& pointer) {
  // The usual case builds no text. The checks below repeat the work only to find what to report,
  // such as "/size: expected an array of 3 numbers, got an array of 2".
  if (ReadFloats(j, size, out)) return "";
  if (!j.is_array() || static_cast<int>(j.size()) != size) {
    return pointer + ": expected an array of " + std::to_string(size) + " numbers, got " +
           JsonTypeName(j) + (j.is_array() ? " of " + std::to_string(j.size()) : "");
  }
  const Json* element = j.begin();
  for (int i = 0; i < size; ++i) {
    // The index joins the pointer, so a string in second place is reported at "/size/1". ToFloat
    // fails on the same test and supplies the reason.
    if (!FitsFloat(element[i], out[i]))
      return pointer + "/" + std::to_string(i) + ": " + ToFloat(element[i], out[i]);
  }
  return "";
}

std::string ToFloat(const Json& j, float& out) {
  if (FitsFloat(j, out)) return "";
  if (!j.is_number()) return "expected a number, got " + JsonTypeName(j);
  return "number " + j.dump() + " is out of range";
}

namespace {

// Reads a whole number that fits an int; returns what is wrong, or "".
std::string WholeNumber(const Json& j, int& out) {
  const bool whole = j.is_number_integer() || j.is_number_unsigned();
  if (!whole) return "expected an integer, got " + JsonTypeName(j);
  // An unsigned value too large for long long is held at the maximum, which the int check then
  // refuses. Converted directly, 18446744073709551615 could wrap to -1 and pass.
  const long long v = j.is_number_unsigned() && j.get<unsigned long long>() >
                                                    static_cast<unsigned long long>(
                                                        std::numeric_limits<long long>::max())
                          ? std::numeric_limits<long long>::max()
                          : j.get<long long>();
  // 2147483647 is the largest value accepted. A refused one leaves `out` as it was.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    return "integer " + j.dump() + " is out of range";
  }
  out = static_cast<int>(v);
  return "";
}

// Converts a binding's configured argument to what its operation takes. `pointer` is where the
// argument is (or, when it is absent, the binding itself).
std::string ConvertArg(OpBinding& f, const Json& data, LoadContext& ctx,
                       const std::string& pointer) {
  // Runs after ResolveOp has set opInfo. The message returned carries no pointer; the place is
  // given with the queued reference.
  const ArgKind kind = f.opInfo->arg;
  const std::string takes = "\"" + f.op + "\" takes " + ArgKindName(kind);
  // A widget that passes its value along fills a number argument left out in the scene.
  if (data.is_null() && kind == ArgKind::Float && f.takesValue) {
    f.arg = 0.0f;
    return "";
  }
  // An argument left out and one written as null both arrive here as null. An operation without an
  // argument requires that, and one that takes an object reads it as no object.
  if (data.is_null() && kind != ArgKind::None && kind != ArgKind::Object) {
    return "missing \"arg\" (" + takes + ")";
  }
  const std::string wrong = takes + ", got " + JsonTypeName(data);
  switch (kind) {
    case ArgKind::None:
      if (!data.is_null()) return wrong;
      f.arg = std::monostate{};
      return "";
    case ArgKind::Bool:
      if (!data.is_boolean()) return wrong;
      f.arg = data.get<bool>();
      return "";
    case ArgKind::Int: {
      if (!data.is_number_integer()) return wrong;
      int value = 0;
      const std::string error = WholeNumber(data, value);
      // When the number is out of range, the argument is left at 0 and the error goes back to the
      // caller.
      f.arg = value;
      return error;
    }
    case ArgKind::Float: {
      if (!data.is_number()) return wrong;
      float value = 0;
      const std::string error = ToFloat(data, value);
      f.arg = value;
      return error;
    }
    case ArgKind::String:
      if (!data.is_string()) return wrong;
      f.arg = data.get<std::string>();
      return "";
    case ArgKind::Object:
      // This null only marks the kind of argument; the object found goes to objectArg, which Call
      // reads instead.
      f.arg = static_cast<GameObject*>(nullptr);
      if (data.is_null()) return "";
      if (!data.is_string()) return wrong;
      // The path is looked up by a further queued reference. It holds the binding by reference, so
      // the binding must stay where it is until the queue is done.
      ctx.references.push_back({data.get<std::string>(), pointer, [&f](GameObject* o) {
                                  f.objectArg = o;
                                  return std::string();
                                }});
      return "";
  }
  return "unsupported argument";
}

// Finds the operation on the target's components, then queues the check of its argument.
std::string ResolveOp(OpBinding& f, const Json& data, LoadContext& ctx, const std::string& target,
                      const std::string& pointer, GameObject* object) {
  // Components are tried in order and the first whose class has the operation receives the calls;
  // a later one with the same operation is not reached.
  for (const auto& c : object->components()) {
    const ClassInfo* info = c->classInfo();
    const OpInfo* op = info ? info->FindOp(f.op) : nullptr;
    if (op == nullptr) continue;
    f.receiver = c.get();
    f.opInfo = op;
    // A missing argument has no place of its own in the JSON, so its error points at the binding,
    // and otherwise at its "/arg".
    const std::string at = data.is_null() ? pointer : pointer + "/arg";
    // `data` and `at` are copied because the check runs after this function has returned.
    ctx.references.push_back(
        {target, at, [&f, &ctx, at, data](GameObject*) { return ConvertArg(f, data, ctx, at); }});
    return "";
  }
  return "object \"" + object->name() + "\" has no operation \"" + f.op + "\"";
}

// A binding's argument as written; structured values are refused before this.
WrittenArg Written(const Json& data) {
  // Integers are kept as double too, so 5 becomes 5.0. Null gives the empty alternative, which
  // makes hasArg() false.
  if (data.is_boolean()) return data.get<bool>();
  if (data.is_number()) return data.get<double>();
  if (data.is_string()) return data.get<std::string>();
  return std::monostate{};
}

// A binding's member that must be a string: "" when it is, else "pointer: what is wrong".
std::string RequireStringMember(const Json& j, const char* key, const char* what,
                                const std::string& pointer) {
  if (!j.contains(key)) return pointer + ": a binding needs \"" + key + "\" (" + what + ")";
  if (!j[key].is_string()) {
    return pointer + "/" + key + ": expected " + what + ", got " + JsonTypeName(j[key]);
  }
  return "";
}

}  // namespace

std::string LoadObjectPath(const Json& j, LoadContext& ctx, const std::string& pointer,
                           std::function<std::string(GameObject*)> resolve) {
  // Null queues nothing: `resolve` is not called and the field keeps the value it had.
  if (j.is_null()) return "";
  if (!j.is_string()) return pointer + ": expected an object path or null, got " + JsonTypeName(j);
  ctx.references.push_back({j.get<std::string>(), pointer, std::move(resolve)});
  return "";
}

std::string ArrayLength(const Json& j, const std::string& pointer, size_t& length) {
  if (!j.is_array()) return pointer + ": expected an array, got " + JsonTypeName(j);
  length = j.size();
  return "";
}

const Json& ArrayElement(const Json& j, size_t index) {
  return j[index];
}

// The codecs for bool, float, string and int write the field only on success, so a refused value
// leaves the default in place.
std::string FieldCodec<bool>::Load(bool& f, const Json& j, LoadContext&,
                                   const std::string& pointer) {
  if (!j.is_boolean()) return pointer + ": expected a boolean, got " + JsonTypeName(j);
  f = j.get<bool>();
  return "";
}

std::string FieldCodec<float>::Load(float& f, const Json& j, LoadContext&,
                                    const std::string& pointer) {
  const std::string error = ToFloat(j, f);
  return error.empty() ? "" : pointer + ": " + error;
}

std::string FieldCodec<std::string>::Load(std::string& f, const Json& j, LoadContext&,
                                          const std::string& pointer) {
  if (!j.is_string()) return pointer + ": expected a string, got " + JsonTypeName(j);
  f = j.get<std::string>();
  return "";
}

std::string FieldCodec<int>::Load(int& f, const Json& j, LoadContext&, const std::string& pointer) {
  const std::string error = WholeNumber(j, f);
  return error.empty() ? error : pointer + ": " + error;
}

// The target, its operation and the argument can only be checked once every object exists. Each
// check is queued as a reference to the target in turn, so its message points at the member
// that is wrong: a missing object at "target", an unknown operation at "op", a bad "arg".
std::string FieldCodec<OpBinding>::Load(OpBinding& f, const Json& j, LoadContext& ctx,
                                        const std::string& pointer) {
  if (!j.is_object()) return pointer + ": expected " + TypeName() + ", got " + JsonTypeName(j);
  // Unknown keys are errors, so a misspelt "arg" is reported rather than taken as a missing
  // argument.
  for (const auto& [key, value] : j.items()) {
    if (key != "op" && key != "target" && key != "arg") {
      return pointer + "/" + JsonPointerToken(key) + ": unknown binding key \"" + key + "\"";
    }
  }
  for (const auto& [key, what] : {std::pair{"op", "a string"}, {"target", "an object path"}}) {
    std::string error = RequireStringMember(j, key, what, pointer);
    if (!error.empty()) return error;
  }
  // No operation takes a list or a record; refused before the copy, which could be deep.
  if (j.contains("arg") && j["arg"].is_structured()) {
    return pointer + "/arg: expected a boolean, a number, a string or an object path, got " +
           JsonTypeName(j["arg"]);
  }
  f.op = j["op"].get<std::string>();
  // Copied, since the queued steps run after Load has returned and `j` may be gone by then.
  const Json data = j.contains("arg") ? j["arg"] : Json();
  f.written = Written(data);
  // Taken from the context now, so that the later ConvertArg sees the setting this binding was
  // loaded under.
  f.takesValue = ctx.bindingsTakeValue;
  const std::string target = j["target"].get<std::string>();
  // Each step queues the next from inside its own callback, so whatever walks ctx.references must
  // allow it to grow meanwhile. The order matters: ResolveOp needs the target found, and
  // ConvertArg needs the opInfo that ResolveOp sets.
  ctx.references.push_back(
      {target, pointer + "/target", [&f, &ctx, target, pointer, data](GameObject* o) {
         f.target = o;
         ctx.references.push_back(
             {target, pointer + "/op", [&f, &ctx, target, pointer, data](GameObject* o) {
                return ResolveOp(f, data, ctx, target, pointer, o);
              }});
         return std::string();
       }});
  return "";
}

void FieldCodec<OpBinding>::Forget(OpBinding& f, const Doomed& d) {
  // Losing either the target or the receiver clears both, and Call then does nothing. The cast
  // makes the address that of the Component base, as Has compares addresses exactly.
  if ((f.target != nullptr && d.Has(f.target)) ||
      (f.receiver != nullptr && d.Has(static_cast<const Component*>(f.receiver)))) {
    f.target = nullptr;
    f.receiver = nullptr;
  }
  // Losing only the argument keeps the binding alive: the operation is still called, with a null
  // object.
  if (f.objectArg != nullptr && d.Has(f.objectArg)) {
    f.objectArg = nullptr;
    if (std::holds_alternative<GameObject*>(f.arg)) f.arg = static_cast<GameObject*>(nullptr);
  }
}

void OpBinding::Call() const {
  // The receiver is null until ResolveOp finds it and again after Forget. A component marked
  // destroyed can still be pointed at before Forget runs, hence the third test.
  if (receiver == nullptr || opInfo == nullptr || receiver->destroyed()) return;
  if (opInfo->arg == ArgKind::Object) {
    opInfo->call(*receiver, OpArg{objectArg});
  } else {
    opInfo->call(*receiver, arg);
  }
}

}  // namespace ts
