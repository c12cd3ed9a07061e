#include "platform/render/Shape.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace ts {

namespace {
constexpr std::array<std::string_view, 6> kShapes = {"box",   "cylinder", "sphere",
                                                     "plane", "capsule",  "cone"};
}  // namespace

bool Shape::IsKnownShape(std::string_view name) {
  for (std::string_view known : kShapes) {
    if (known == name) return true;
  }
  return false;
}

void Shape::Awake() {
  // The window skips a shape it does not know; saying so once here points at the scene data.
  if (!IsKnownShape(shape)) {
    Log::Write("Shape on " + gameObject()->path() + ": unknown shape \"" + shape +
               "\" (box, cylinder, sphere, plane, capsule or cone); it is not drawn");
  }
}

void Shape::Describe(ClassBuilder<Shape>& c) {
  c.field(TS_NAMED(Shape, shape))
      .field(TS_NAMED(Shape, color))
      .field(TS_NAMED(Shape, size))
      .field(TS_NAMED(Shape, emissive))
      .field(TS_NAMED(Shape, castShadow));
}

}  // namespace ts
