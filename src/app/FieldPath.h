// Resolves the names that play scripts use for the running game's state:
//   Class.field                  the field of the running instance of Class (or a static field)
//   path/to/object:Class.field   the instance on that object
//   ...field[3].other.x          array elements, chained components and objects, vector parts
// The running instance is the one a static instance field holds ("inst", "instance", "Instance",
// "instant"), else the only enabled one on an active object.
#pragma once

#include <string>

#include "platform/core/Value.h"

namespace ts {

class Component;
struct ClassInfo;

struct Resolved {
  Value value;
  std::string missing;  // why nothing was found (a condition on it is false)
  bool ambiguous = false;
  bool found() const { return missing.empty(); }
};

// Reads a field path.
Resolved ResolveField(const std::string& name);

// Finds the running instance named by "Class" or "path/to/object:Class".
struct InstanceLookup {
  Component* component = nullptr;
  const ClassInfo* info = nullptr;
  std::string missing;
  bool ambiguous = false;
};
InstanceLookup FindInstance(const std::string& qualifiedClass);

}  // namespace ts
