// The unit solids that Shape components are drawn with, as triangle lists of positions and
// normals. Sizes follow Shape: each solid is centred on the origin (see platform/Shape.h).
#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace ts {

enum class ShapeKind { Box, Cylinder, Sphere, Plane, Capsule, Cone };
constexpr int kShapeKindCount = 6;

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

class ShapeMesh {
 public:
  // The kind a Shape names; false for a name no solid has.
  static bool KindOf(std::string_view name, ShapeKind& kind);
  // Three vertices a triangle, outward normals of unit length.
  static std::vector<MeshVertex> Build(ShapeKind kind);
  // Spheres and capsules have a form of fewer triangles for drawing far off; other kinds are
  // cheap already and their coarse form is the full one.
  static bool HasCoarseForm(ShapeKind kind);
  static std::vector<MeshVertex> BuildCoarse(ShapeKind kind);
};

}  // namespace ts
