/*
 * Checks a shape's two names against fixed lists when it wakes and logs each unknown one, leaving
 * the fields as they were.
 */
#include "platform/render/Shape.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace ts {

namespace {
// Matching is exact, so "Box" is unknown. A new name needs the array's count raised here and the
// list in Awake's message extended.
constexpr std::array<std::string_view, 6> kShapes = {"box",   "cylinder", "sphere",
                                                     "plane", "capsule",  "cone"};
constexpr std::array<std::string_view, 6> kMaterials = {"plain",    "grass", "ballast",
                                                        "sleepers", "tiles", "windows"};

// The size is a template parameter, so lists of different lengths can share this search.
template <size_t N>
bool IsOneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::string_view known : names) {
    if (known == name) return true;
  }
  return false;
}

}  // namespace

bool Shape::IsKnownShape(std::string_view name) {
  return IsOneOf(kShapes, name);
}

bool Shape::IsKnownMaterial(std::string_view name) {
  return IsOneOf(kMaterials, name);
}

void Shape::Awake() {
  // The window skips a shape it does not know; saying so once here points at the scene data.
  if (!IsKnownShape(shape)) {
    Log::Write("Shape on " + gameObject()->path() + ": unknown shape \"" + shape +
               "\" (box, cylinder, sphere, plane, capsule or cone); it is not drawn");
  }
  // Checked apart from the shape, so an object with both names wrong logs two lines.
  if (!IsKnownMaterial(material)) {
    Log::Write("Shape on " + gameObject()->path() + ": unknown material \"" + material +
               "\" (plain, grass, ballast, sleepers, tiles or windows); it is drawn plain");
  }
}

void Shape::Describe(ClassBuilder<Shape>& c) {
  c.TS_FIELDS(Shape, shape, color, size, emissive, castShadow, material);
}

}  // namespace ts
