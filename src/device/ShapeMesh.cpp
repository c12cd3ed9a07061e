#include "device/ShapeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace ts {

namespace {

constexpr float kPi = 3.14159265358979f;
// Segments round a solid of revolution and from pole to pole of a sphere: in full, and for the
// spheres and capsules drawn further off, where a pixel spans several of the finer segments.
struct Detail {
  int around, arc;
};
// Each a multiple of four round, so every form reaches its solid's full width on both axes.
constexpr Detail kDetails[ShapeMesh::kDetailLevels] = {{24, 12}, {16, 8}, {12, 6}, {8, 4}};

// A ring of a solid of revolution: radius and height, and the normal's outward and up parts.
struct Ring {
  float radius, y, normalOut, normalUp;
};

// A triangle with two corners in one place covers nothing, yet costs its vertices: left out.
void AddTriangle(std::vector<MeshVertex>& out, const MeshVertex& a, const MeshVertex& b,
                 const MeshVertex& c) {
  if (a.position == b.position || b.position == c.position || c.position == a.position) return;
  out.push_back(a);
  out.push_back(b);
  out.push_back(c);
}

MeshVertex OnRing(const Ring& ring, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{ring.radius * c, ring.y, ring.radius * s},
          glm::normalize(glm::vec3{ring.normalOut * c, ring.normalUp, ring.normalOut * s})};
}

// Turns a profile about Y. Two rings at the same place with different normals make a hard edge;
// the band between them has no area and is left out.
std::vector<MeshVertex> Lathe(const std::vector<Ring>& profile, int around = kDetails[0].around) {
  std::vector<MeshVertex> out;
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int j = 0; j < around; ++j) {
      const float a0 = 2 * kPi * j / around, a1 = 2 * kPi * (j + 1) / around;
      const MeshVertex p00 = OnRing(profile[i], a0), p01 = OnRing(profile[i], a1);
      const MeshVertex p10 = OnRing(profile[i + 1], a0), p11 = OnRing(profile[i + 1], a1);
      AddTriangle(out, p00, p10, p11);
      AddTriangle(out, p00, p11, p01);
    }
  }
  return out;
}

// Half a sphere's arc, from angle `from` to `to` (radians above the equator), centred at `y`.
void AddArc(std::vector<Ring>& profile, float from, float to, float y, int arc) {
  for (int i = 0; i <= arc / 2; ++i) {
    const float a = from + (to - from) * i / (arc / 2);
    profile.push_back({0.5f * std::cos(a), y + 0.5f * std::sin(a), std::cos(a), std::sin(a)});
  }
}

void AddFace(std::vector<MeshVertex>& out, glm::vec3 normal, glm::vec3 u, glm::vec3 v) {
  const glm::vec3 centre = normal * 0.5f;
  const MeshVertex a{centre - u - v, normal}, b{centre + u - v, normal};
  const MeshVertex c{centre + u + v, normal}, d{centre - u + v, normal};
  AddTriangle(out, a, b, c);
  AddTriangle(out, a, c, d);
}

std::vector<MeshVertex> Box() {
  std::vector<MeshVertex> out;
  const glm::vec3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
  AddFace(out, {1, 0, 0}, y, z);
  AddFace(out, {-1, 0, 0}, z, y);
  AddFace(out, {0, 1, 0}, z, x);
  AddFace(out, {0, -1, 0}, x, z);
  AddFace(out, {0, 0, 1}, x, y);
  AddFace(out, {0, 0, -1}, y, x);
  return out;
}

std::vector<MeshVertex> Plane() {
  std::vector<MeshVertex> out;
  const glm::vec3 up{0, 1, 0};
  const MeshVertex a{{-0.5f, 0, -0.5f}, up}, b{{0.5f, 0, -0.5f}, up};
  const MeshVertex c{{0.5f, 0, 0.5f}, up}, d{{-0.5f, 0, 0.5f}, up};
  AddTriangle(out, a, c, b);
  AddTriangle(out, a, d, c);
  return out;
}

std::vector<MeshVertex> Cylinder(int around) {
  return Lathe({{0, -0.5f, 0, -1},
                {0.5f, -0.5f, 0, -1},
                {0.5f, -0.5f, 1, 0},
                {0.5f, 0.5f, 1, 0},
                {0.5f, 0.5f, 0, 1},
                {0, 0.5f, 0, 1}},
               around);
}

// The side's normal leans up by the slope of a unit cone: half a unit out for a unit up.
std::vector<MeshVertex> Cone(int around) {
  return Lathe(
      {{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}, {0.5f, -0.5f, 1, 0.5f}, {0, 0.5f, 1, 0.5f}},
      around);
}

// A sphere is a capsule whose two halves meet: `stretch` is the length of the straight middle.
std::vector<MeshVertex> Rounded(float stretch, Detail detail) {
  std::vector<Ring> profile;
  AddArc(profile, -kPi / 2, 0, -stretch / 2, detail.arc);
  AddArc(profile, 0, kPi / 2, stretch / 2, detail.arc);
  return Lathe(profile, detail.around);
}

}  // namespace

bool ShapeMesh::KindOf(std::string_view name, ShapeKind& kind) {
  static constexpr std::array<std::pair<std::string_view, ShapeKind>, kShapeKindCount> kNames = {{
      {"box", ShapeKind::Box},
      {"cylinder", ShapeKind::Cylinder},
      {"sphere", ShapeKind::Sphere},
      {"plane", ShapeKind::Plane},
      {"capsule", ShapeKind::Capsule},
      {"cone", ShapeKind::Cone},
  }};
  for (const auto& [known, k] : kNames) {
    if (known == name) {
      kind = k;
      return true;
    }
  }
  return false;
}

std::vector<MeshVertex> ShapeMesh::Build(ShapeKind kind, int detail) {
  const Detail& round = kDetails[std::clamp(detail, 0, kDetailLevels - 1)];
  switch (kind) {
    case ShapeKind::Box:
      return Box();
    case ShapeKind::Cylinder:
      return Cylinder(round.around);
    case ShapeKind::Sphere:
      return Rounded(0, round);
    case ShapeKind::Plane:
      return Plane();
    case ShapeKind::Capsule:
      return Rounded(1, round);
    case ShapeKind::Cone:
      return Cone(round.around);
  }
  return {};
}

IndexedMesh ShapeMesh::Indexed(const std::vector<MeshVertex>& triangles) {
  IndexedMesh mesh;
  using Key = std::tuple<float, float, float, float, float, float>;
  std::map<Key, std::uint16_t> seen;
  for (const MeshVertex& v : triangles) {
    const Key key{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z};
    auto [at, added] = seen.try_emplace(key, static_cast<std::uint16_t>(mesh.vertices.size()));
    if (added) mesh.vertices.push_back(v);
    mesh.indices.push_back(at->second);
  }
  return mesh;
}

int ShapeMesh::DetailLevels(ShapeKind kind) {
  return kind == ShapeKind::Box || kind == ShapeKind::Plane ? 1 : kDetailLevels;
}

int ShapeMesh::DetailAt(float size, float distance2) {
  int level = 0;
  while (level + 1 < kDetailLevels) {
    const float reach = kDetailBeyond[level + 1] * size;
    if (distance2 <= reach * reach) break;
    ++level;
  }
  return level;
}

}  // namespace ts
