/*
 * Looks up values inside parsed JSON and writes them back as compact text. A bracket lookup that
 * misses gives one shared null value, so lookups chain through absent keys and indices. Writing
 * recurses through arrays and objects to a fixed depth and leaves doubles and string escaping to
 * the JSON library.
 */
#include "platform/core/JsonValue.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace ts {

namespace {

// Messages quote values the way the JSON library writes them (1e+39, "a\"b").
std::string DumpScalar(const JsonValue& j) {
  switch (j.type()) {
    case JsonType::Boolean:
      return j.get<bool>() ? "true" : "false";
    case JsonType::Integer:
      return std::to_string(j.get<std::int64_t>());
    case JsonType::Unsigned:
      return std::to_string(j.get<std::uint64_t>());
    case JsonType::Number:
      return nlohmann::json(j.get<double>()).dump();
    case JsonType::String:
      // The library's dump throws on text that is not valid UTF-8; JsonDocument's parse has
      // already refused such text.
      return nlohmann::json(j.get<std::string>()).dump();
    default:
      return "null";
  }
}

// Deeper values are cut short: a message has no use for them, and the walk is recursive.
constexpr int kDumpDepth = 32;

void Dump(const JsonValue& j, int depth, std::string& out) {
  if (!j.is_structured()) {
    out += DumpScalar(j);
    return;
  }
  const bool object = j.is_object();
  out += object ? '{' : '[';
  // Scalars returned above, so only a container at depth 32 is cut, to [...] or {...} with its
  // brackets still paired.
  if (depth == kDumpDepth) {
    out += "...";
  } else if (object) {
    const char* separator = "";
    for (const auto& [key, value] : j.items()) {
      out += separator;
      out += nlohmann::json(std::string(key)).dump() + ":";
      Dump(value, depth + 1, out);
      separator = ",";
    }
  } else {
    const char* separator = "";
    for (const JsonValue& value : j) {
      out += separator;
      Dump(value, depth + 1, out);
      separator = ",";
    }
  }
  out += object ? '}' : ']';
}

}  // namespace

std::string JsonPointerToken(std::string_view key) {
  std::string out;
  for (char c : key) {
    // One pass over the key, so the '~' of an escape is not escaped again: "a/b~c" gives
    // "a~1b~0c".
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

const JsonValue& JsonValue::Null() {
  static constexpr JsonValue null{};
  return null;
}

// Scans members in order; nullptr tells a missing key from one that holds null, which operator[]
// does not.
const JsonValue* JsonValue::Find(std::string_view key) const {
  if (!is_object()) return nullptr;
  for (std::uint32_t i = 0; i < size_; ++i) {
    if (SameText(members_[i].key, key)) return &members_[i].value;
  }
  return nullptr;
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
  const JsonValue* found = Find(key);
  return found != nullptr ? *found : Null();
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  return is_array() && index < size_ ? elements_[index] : Null();
}

std::string JsonValue::dump() const {
  std::string out;
  Dump(*this, 0, out);
  return out;
}

}  // namespace ts
