// Named resources: object trees kept as data in <data>/resources/NAME.json (one object in the
// scene format, children and components included) that the game instantiates while it runs.
#pragma once

#include <string_view>

namespace ts {

class GameObject;

class Resources {
 public:
  // Builds a fresh copy of the resource in the running scene, under `parent` when given, and wakes
  // it (Awake, OnEnable). A resource that is missing or broken is logged and gives nullptr.
  static GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);
};

}  // namespace ts
