// A button, slider or waypoint event wired in the scene: call an operation, by name, on a
// component of a target object, with the argument the scene gave. The scene reader resolves the
// names once every object exists; calling is then a plain function call.
#pragma once

#include <string>
#include <variant>

#include "platform/core/Value.h"

namespace ts {

struct OpInfo;

// An argument as the scene wrote it, before it is converted to what the operation takes: none, a
// boolean, a number or a string (an object path, for an operation that takes an object).
using WrittenArg = std::variant<std::monostate, bool, double, std::string>;

struct OpBinding {
  std::string op;
  GameObject* target = nullptr;
  WrittenArg written;
  OpArg arg;
  GameObject* objectArg = nullptr;  // the argument of an operation that takes an object
  Component* receiver = nullptr;    // the component of `target` that has `op`
  const OpInfo* opInfo = nullptr;
  bool takesValue = false;  // its widget passes a value to an operation that takes a number

  bool hasArg() const { return !std::holds_alternative<std::monostate>(written); }
  // Calls the operation with the configured argument.
  void Call() const;
};

}  // namespace ts
