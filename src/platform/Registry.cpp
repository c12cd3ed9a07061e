/*
 * Keeps the descriptions of component classes and turns JSON into field values and operation
 * bindings. Loaders return an error text that starts with the JSON pointer of the bad value, or an
 * empty one on success. Object paths are not resolved while loading: they are queued in the
 * context with a callback, so a binding has its receiver and operation only after that callback
 * has run. OpBinding::Call then uses what the callback stored.
 */
#include "platform/Registry.h"

#include <cmath>
#include <limits>

namespace ts {

// A linear scan in which the first match wins; the pointer leads into the class's own list, not to
// a copy.
const FieldInfo* ClassInfo::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

const StaticFieldInfo* ClassInfo::FindStaticField(std::string_view field) const {
  for (const StaticFieldInfo& f : staticFields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

// Bindings keep the returned pointer in opInfo, so the list of operations must stay unchanged once
// bindings are resolved.
const OpInfo* ClassInfo::FindOp(std::string_view op) const {
  for (const OpInfo& o : ops) {
    if (o.name == op) return &o;
  }
  return nullptr;
}

Registry& Registry::Global() {
  // Built on first use, so registration during static initialisation does not depend on the order
  // of source files.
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
  // Taken before the move empties info; the description itself stays where it is on the heap, so
  // both maps remain valid as classes_ grows.
  ClassInfo* added = info.get();
  byName_[added->name] = added;
  byType_[added->type] = added;
  classes_.push_back(std::move(info));
  return *added;
}

void Registry::ResetStatics() const {
  for (const auto& info : classes_) {
    for (const auto& reset : info->resetStatics) reset();
  }
}

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    default:
      return "an unsupported value";
  }
}

std::string LoadVector(const Json& j, int size, float* out, const std::string& pointer) {
  const std::string expected = "expected an array of " + std::to_string(size) + " numbers";
  if (!j.is_array() || static_cast<int>(j.size()) != size) {
    return pointer + ": " + expected + ", got " + JsonTypeName(j) +
           (j.is_array() ? " of " + std::to_string(j.size()) : "");
  }
  // Elements are written as they are checked: a bad one at index 2 is reported as "/2" with out[0]
  // and out[1] already changed.
  for (int i = 0; i < size; ++i) {
    if (!j[i].is_number()) {
      return pointer + "/" + std::to_string(i) + ": expected a number, got " + JsonTypeName(j[i]);
    }
    out[i] = j[i].get<float>();
  }
  return "";
}

std::string FieldCodec<int>::Load(int& f, const Json& j, LoadContext&, const std::string& pointer) {
  const bool whole = j.is_number_integer() || j.is_number_unsigned();
  if (!whole) return pointer + ": expected an integer, got " + JsonTypeName(j);
  // An unsigned value too big for long long is pinned to the maximum so that the range check below
  // rejects it; read directly, 18446744073709551615 would become -1 and pass.
  const long long v = j.is_number_unsigned() && j.get<unsigned long long>() >
                                                    static_cast<unsigned long long>(
                                                        std::numeric_limits<long long>::max())
                          ? std::numeric_limits<long long>::max()
                          : j.get<long long>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    return pointer + ": integer " + j.dump() + " is out of range";
  }
  f = static_cast<int>(v);
  return "";
}

namespace {

// Converts a binding's configured argument to what the operation takes.
std::string ConvertArg(ArgKind kind, const Json& data, OpArg& out, LoadContext& ctx,
                       const std::string& pointer, GameObject*& objectArg, bool takesValue) {
  // The binding loader stores a null when "arg" is missing, so an explicit null counts as absent
  // too.
  const bool absent = data.is_null();
  switch (kind) {
    case ArgKind::None:
      if (!absent) return "takes no argument, got " + JsonTypeName(data);
      out = std::monostate{};
      return "";
    case ArgKind::Bool:
      if (!data.is_boolean()) return "takes a boolean, got " + JsonTypeName(data);
      out = data.get<bool>();
      return "";
    case ArgKind::Int:
      if (!data.is_number_integer()) return "takes an integer, got " + JsonTypeName(data);
      out = data.get<int>();
      return "";
    case ArgKind::Float:
      // Where bindings take a value, a float argument may be left out and 0 fills its place;
      // elsewhere a missing one is an error.
      if (absent && takesValue) {
        out = 0.0f;
        return "";
      }
      if (!data.is_number()) return "takes a number, got " + JsonTypeName(data);
      out = data.get<float>();
      return "";
    case ArgKind::String:
      if (!data.is_string()) return "takes a string, got " + JsonTypeName(data);
      out = data.get<std::string>();
      return "";
    case ArgKind::Object:
      out = static_cast<GameObject*>(nullptr);
      if (absent) return "";
      if (!data.is_string()) return "takes an object path, got " + JsonTypeName(data);
      // This runs inside the target's callback, so the new entry joins the queue while references
      // are being resolved.
      ctx.references.push_back({data.get<std::string>(), pointer + "/arg", [&objectArg](GameObject* o) {
                                  objectArg = o;
                                  return std::string();
                                }});
      return "";
  }
  return "unsupported argument";
}

}  // namespace

std::string FieldCodec<OpBinding>::Load(OpBinding& f, const Json& j, LoadContext& ctx,
                                        const std::string& pointer) {
  if (!j.is_object()) return pointer + ": expected " + TypeName() + ", got " + JsonTypeName(j);
  // Unknown keys are refused so that a misspelt "arg" is reported instead of silently dropping the
  // argument.
  for (const auto& [key, value] : j.items()) {
    if (key != "op" && key != "target" && key != "arg") {
      return pointer + "/" + key + ": unknown binding key \"" + key + "\"";
    }
  }
  if (!j.contains("op") || !j["op"].is_string()) return pointer + ": a binding needs \"op\" (a string)";
  if (!j.contains("target") || !j["target"].is_string()) {
    return pointer + ": a binding needs \"target\" (an object path)";
  }
  f.op = j["op"].get<std::string>();
  f.argData = j.contains("arg") ? j["arg"] : Json();
  // The callback writes through references, so the binding and the context must stay in place
  // until it has run; takesValue is copied to keep the setting in force at loading time.
  ctx.references.push_back({j["target"].get<std::string>(), pointer + "/target",
                            [&f, &ctx, pointer, takesValue = ctx.bindingsTakeValue](
                                GameObject* target) {
                              f.target = target;
                              for (const auto& c : target->components()) {
                                const ClassInfo* info = c->classInfo();
                                const OpInfo* op = info ? info->FindOp(f.op) : nullptr;
                                // The first component offering the operation becomes the receiver,
                                // and later ones are not tried even if the argument does not fit.
                                if (op == nullptr) continue;
                                f.receiver = c.get();
                                f.opInfo = op;
                                std::string error =
                                    ConvertArg(op->arg, f.argData, f.arg, ctx, pointer,
                                               f.objectArg, takesValue);
                                return error.empty() ? error : "\"" + f.op + "\" " + error;
                              }
                              return "object \"" + target->name() + "\" has no operation \"" +
                                     f.op + "\"";
                            }});
  return "";
}

void OpBinding::Call() const {
  if (receiver == nullptr || opInfo == nullptr || receiver->destroyed()) return;
  // For an object argument, arg holds only the null set during conversion; the resolved object
  // arrives later in objectArg, so it is wrapped at call time.
  if (opInfo->arg == ArgKind::Object) {
    opInfo->call(*receiver, OpArg{objectArg});
  } else {
    opInfo->call(*receiver, arg);
  }
}

}  // namespace ts
