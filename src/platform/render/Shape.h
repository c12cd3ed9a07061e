// What a scene object looks like in the window: one simple solid, coloured, sized in metres and
// then scaled by the object's transform. Headless runs keep it as data only; the window draws it.
//
// Every shape is centred on its object: a box is a 1 m cube, a cylinder and a sphere are 1 m
// across (the cylinder 1 m tall, standing on Y), a plane is 1 m square facing up (+Y), and a
// capsule is 1 m across and 2 m tall, as a standing figure is; a cone is 1 m across its base and
// 1 m tall, its tip up.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Shape : public Component {
 public:
  // "box", "cylinder", "sphere", "plane", "capsule" or "cone".
  std::string shape = "box";
  glm::vec4 color{1, 1, 1, 1};
  // Metres along the object's own axes, multiplied with its scale.
  glm::vec3 size{1, 1, 1};
  // Lamps and signal heads glow: drawn at full colour whatever the light.
  bool emissive = false;
  bool castShadow = true;
  // The surface drawn on the solid: "plain" (its colour alone), "grass", "ballast", "sleepers",
  // "tiles" (a platform's paving) or "windows" (rows of panes, lit at night). The pattern
  // varies the colour; it never changes the solid's shape.
  std::string material = "plain";

  // The names above; anything else is a scene error reported when the shape wakes.
  static bool IsKnownShape(std::string_view name);
  static bool IsKnownMaterial(std::string_view name);

  void Awake() override;

  static void Describe(ClassBuilder<Shape>& c);
};

}  // namespace ts
