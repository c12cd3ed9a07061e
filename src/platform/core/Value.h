// Loosely typed values that cross the boundary between the game's components and its data:
// arguments of operations called by name (buttons, timed calls, play scripts) and field values
// read by play scripts.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace ts {

class Component;
class GameObject;

// The argument an operation takes, as wired in a scene or typed in a play script.
enum class ArgKind { None, Bool, Int, Float, String, Object };
using OpArg = std::variant<std::monostate, bool, int, float, std::string, GameObject*>;

const char* ArgKindName(ArgKind kind);
// Parses play-script text for an operation taking `kind`; false when the text does not fit.
// Object arguments cannot be typed in a script.
bool ParseArg(ArgKind kind, const std::string& text, OpArg& out);

// A field value read for a play script. Numbers are held as double so int and float compare alike.
struct Value;
using ValueList = std::vector<Value>;
struct Value {
  std::variant<std::monostate, bool, double, std::string, glm::vec3, glm::vec4, GameObject*,
               Component*, std::shared_ptr<ValueList>>
      data;

  bool IsNone() const { return std::holds_alternative<std::monostate>(data); }
  // How the value prints in a failed expectation ("3.5", "true", "\"text\"", "(1, 2, 3)", ...).
  std::string Describe() const;
};

}  // namespace ts
