// The unit solids that Shape components are drawn with, as triangle lists of positions and
// normals. Sizes follow Shape: each solid is centred on the origin (see platform/Shape.h).
#pragma once

#include <cstdint>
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

// A mesh with each distinct corner once and its triangles as corners' numbers. The GL shades a
// corner shared by several triangles once a draw instead of once a triangle: a sphere's corner
// is shared by six.
struct IndexedMesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // three a triangle, in the order of the triangle list
};

class ShapeMesh {
 public:
  // The kind a Shape names; false for a name no solid has.
  static bool KindOf(std::string_view name, ShapeKind& kind);
  // Levels of detail of the round solids, finest first: beyond kDetailBeyond[level] times its
  // size from the eye a sphere, capsule, cylinder or cone is drawn at `level`. A round solid's
  // corners cost the same however small it shows, and the scenes hold hundreds (tree crowns and
  // trunks, pines, snowflakes, heads, poles).
  static constexpr int kDetailLevels = 4;
  static constexpr float kDetailBeyond[kDetailLevels] = {0, 12, 40, 120};
  // Three vertices a triangle, outward normals of unit length; `detail` for the round solids.
  static std::vector<MeshVertex> Build(ShapeKind kind, int detail = 0);
  // The triangle list `triangles` with its equal corners (same position and normal) made one.
  static IndexedMesh Indexed(const std::vector<MeshVertex>& triangles);
  // Round solids have forms of fewer triangles for drawing far off; boxes and planes have one.
  static int DetailLevels(ShapeKind kind);
  // The level for a solid of `size` (its longest edge) `distance2` (squared) from the eye.
  static int DetailAt(float size, float distance2);
};

}  // namespace ts
