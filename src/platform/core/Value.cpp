/*
 * Turns script text into typed operation arguments and typed values back into readable text.
 * ParseArg is strict: the whole text must fit the wanted kind, and a misfit is reported by
 * returning false rather than by substituting a default. Describe goes the other way, testing the
 * variant's alternatives in turn.
 */
#include "platform/core/Value.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace ts {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Bool:
      return "a boolean";
    case ArgKind::Int:
      return "an integer";
    case ArgKind::Float:
      return "a number";
    case ArgKind::String:
      return "a string";
    case ArgKind::Object:
      return "an object";
  }
  return "an argument";
}

bool ParseArg(ArgKind kind, const std::string& text, OpArg& out) {
  switch (kind) {
    case ArgKind::None:
      out = std::monostate{};
      return text.empty();
    case ArgKind::Bool:
      if (text != "true" && text != "false") return false;
      out = text == "true";
      return true;
    case ArgKind::Int: {
      char* end = nullptr;
      errno = 0;
      const long v = std::strtol(text.c_str(), &end, 10);
      // Empty text needs its own test, since strtol then returns 0 with end at the terminator.
      // "12x" fails because end stops at the x. The range test matters where long is wider than
      // int: 3000000000 would parse without an error there but not fit.
      if (text.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return false;
      out = static_cast<int>(v);
      return true;
    }
    case ArgKind::Float: {
      char* end = nullptr;
      const float v = std::strtof(text.c_str(), &end);
      // strtof accepts "inf" and "nan" and gives infinity on overflow, as for "1e999"; the finite
      // test turns them all away.
      if (text.empty() || *end != '\0' || !std::isfinite(v)) return false;
      out = v;
      return true;
    }
    case ArgKind::String:
      out = text;
      return true;
    case ArgKind::Object:
      return false;
  }
  return false;
}

std::string Value::Describe() const {
  std::ostringstream s;
  if (std::holds_alternative<std::monostate>(data)) {
    s << "nothing";
  } else if (auto* b = std::get_if<bool>(&data)) {
    s << (*b ? "true" : "false");
  } else if (auto* d = std::get_if<double>(&data)) {
    // Default stream formatting keeps six significant digits, so 3.0 prints as 3 and 1234567 as
    // 1.23457e+06.
    s << *d;
  } else if (auto* str = std::get_if<std::string>(&data)) {
    s << '"' << *str << '"';
  } else if (auto* v3 = std::get_if<glm::vec3>(&data)) {
    s << '(' << v3->x << ", " << v3->y << ", " << v3->z << ')';
  } else if (auto* v4 = std::get_if<glm::vec4>(&data)) {
    s << '(' << v4->x << ", " << v4->y << ", " << v4->z << ", " << v4->w << ')';
  } else if (auto* o = std::get_if<GameObject*>(&data)) {
    s << (*o ? "object \"" + (*o)->path() + "\"" : std::string("null"));
  } else if (auto* c = std::get_if<Component*>(&data)) {
    s << (*c ? std::string((*c)->className()) + " on \"" + (*c)->gameObject()->path() + "\""
             : std::string("null"));
  } else if (auto* list = std::get_if<std::shared_ptr<ValueList>>(&data)) {
    // Gives only the length; the pointer is followed unchecked, so a list value must hold a real
    // list.
    s << "a list of " << (*list)->size();
  }
  return s.str();
}

}  // namespace ts
