#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "device/ShapeMesh.h"
#include "device/SkyPalette.h"
#include "platform/render/Shape.h"

namespace ts {
namespace {

struct Solid {
  const char* name;
  ShapeKind kind;
  glm::vec3 halfExtent;  // the solid fills -halfExtent..halfExtent
  bool closed;           // a plane has no inside
};

const Solid kSolids[] = {
    {"box", ShapeKind::Box, {0.5f, 0.5f, 0.5f}, true},
    {"cylinder", ShapeKind::Cylinder, {0.5f, 0.5f, 0.5f}, true},
    {"sphere", ShapeKind::Sphere, {0.5f, 0.5f, 0.5f}, true},
    {"plane", ShapeKind::Plane, {0.5f, 0.0f, 0.5f}, false},
    {"capsule", ShapeKind::Capsule, {0.5f, 1.0f, 0.5f}, true},
    {"cone", ShapeKind::Cone, {0.5f, 0.5f, 0.5f}, true},
};

TEST(ShapeMeshTest, EverySolidFillsItsSizeWithOutwardUnitNormalsAtEveryLevelOfDetail) {
  for (const Solid& solid : kSolids) {
    for (int detail = 0; detail < ShapeMesh::DetailLevels(solid.kind); ++detail) {
      SCOPED_TRACE(std::string(solid.name) + " at level " + std::to_string(detail));
      const std::vector<MeshVertex> mesh = ShapeMesh::Build(solid.kind, detail);
      if (detail > 0) {
        EXPECT_LT(mesh.size(), ShapeMesh::Build(solid.kind, detail - 1).size());
      }
      ASSERT_FALSE(mesh.empty());
      EXPECT_EQ(mesh.size() % 3, 0u);
      glm::vec3 low{1e9f}, high{-1e9f};
      for (const MeshVertex& v : mesh) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // Outward: from the solid's axis toward the surface, or up for the plane.
        const glm::vec3 out = solid.closed ? v.position : glm::vec3{0, 1, 0};
        EXPECT_GE(glm::dot(v.normal, out), -1e-4f)
            << "at " << v.position.x << ", " << v.position.y << ", " << v.position.z;
      }
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(low[axis], -solid.halfExtent[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(high[axis], solid.halfExtent[axis], 1e-4f) << "axis " << axis;
      }
    }
  }
}

// The window culls the faces it sees from behind, so every triangle of a closed solid must turn the
// same way about its outward normal (the right-hand turn of its corners points out).
TEST(ShapeMeshTest, EveryTriangleOfAClosedSolidTurnsTheSameWayAboutItsOutwardNormal) {
  for (const Solid& solid : kSolids) {
    if (!solid.closed) continue;
    for (int detail = 0; detail < ShapeMesh::DetailLevels(solid.kind); ++detail) {
      SCOPED_TRACE(std::string(solid.name) + " at level " + std::to_string(detail));
      const std::vector<MeshVertex> mesh = ShapeMesh::Build(solid.kind, detail);
      int backwards = 0;
      int turned = 0;
      for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
        const glm::vec3 turn = glm::cross(mesh[i + 1].position - mesh[i].position,
                                          mesh[i + 2].position - mesh[i].position);
        const glm::vec3 outward = mesh[i].normal + mesh[i + 1].normal + mesh[i + 2].normal;
        // Degenerate slivers at a sphere's poles have no turn to speak of.
        if (glm::length(turn) <= 1e-7f) continue;
        ++turned;
        if (glm::dot(turn, outward) < 0) ++backwards;
      }
      EXPECT_GT(turned, 0);
      EXPECT_EQ(backwards, 0);
    }
  }
}

// The window draws the indexed form: it must be the same triangles, corner for corner, with each
// corner that triangles share (a hard edge's two normals are two corners) kept once.
TEST(ShapeMeshTest, TheIndexedFormIsTheSameTrianglesWithSharedCornersKeptOnce) {
  for (const Solid& solid : kSolids) {
    for (int detail = 0; detail < ShapeMesh::DetailLevels(solid.kind); ++detail) {
      SCOPED_TRACE(std::string(solid.name) + " at level " + std::to_string(detail));
      const std::vector<MeshVertex> list = ShapeMesh::Build(solid.kind, detail);
      const IndexedMesh mesh = ShapeMesh::Indexed(list);
      ASSERT_EQ(mesh.indices.size(), list.size());
      for (size_t i = 0; i < list.size(); ++i) {
        ASSERT_LT(mesh.indices[i], mesh.vertices.size());
        const MeshVertex& v = mesh.vertices[mesh.indices[i]];
        EXPECT_EQ(v.position, list[i].position) << "corner " << i;
        EXPECT_EQ(v.normal, list[i].normal) << "corner " << i;
      }
      for (size_t a = 0; a < mesh.vertices.size(); ++a) {
        for (size_t b = a + 1; b < mesh.vertices.size(); ++b) {
          const bool same = mesh.vertices[a].position == mesh.vertices[b].position &&
                            mesh.vertices[a].normal == mesh.vertices[b].normal;
          ASSERT_FALSE(same) << "corners " << a << " and " << b;
        }
      }
    }
  }
  // A box's six faces of four corners each; a smooth sphere's corners serve several triangles.
  EXPECT_EQ(ShapeMesh::Indexed(ShapeMesh::Build(ShapeKind::Box)).vertices.size(), 24u);
  const std::vector<MeshVertex> sphere = ShapeMesh::Build(ShapeKind::Sphere);
  EXPECT_LT(ShapeMesh::Indexed(sphere).vertices.size() * 4, sphere.size());
}

TEST(ShapeMeshTest, TheShapeNamesOfSceneDataAreTheSolidsThereAre) {
  for (const Solid& solid : kSolids) {
    ShapeKind kind = ShapeKind::Box;
    EXPECT_TRUE(ShapeMesh::KindOf(solid.name, kind)) << solid.name;
    EXPECT_EQ(kind, solid.kind) << solid.name;
    EXPECT_TRUE(Shape::IsKnownShape(solid.name)) << solid.name;
  }
  for (const char* unknown : {"pyramid", "Box", "", "box "}) {
    ShapeKind kind;
    EXPECT_FALSE(ShapeMesh::KindOf(unknown, kind)) << '"' << unknown << '"';
    EXPECT_FALSE(Shape::IsKnownShape(unknown)) << '"' << unknown << '"';
  }
}

TEST(SkyPaletteTest, EachSkyOfTheGameLooksDifferentAndUnknownSkiesAreDay) {
  const char* skies[] = {"day", "city", "snow", "rain", "village", "night"};
  for (const char* a : skies) {
    for (const char* b : skies) {
      if (std::string(a) >= b) continue;
      const SkyPalette pa = SkyPalette::For(a), pb = SkyPalette::For(b);
      // Visibly: the zenith or the horizon differs by a tenth of full brightness somewhere.
      const float apart = glm::length(pa.zenith - pb.zenith) + glm::length(pa.horizon - pb.horizon);
      EXPECT_GT(apart, 0.1f) << a << " and " << b;
    }
  }
  EXPECT_EQ(SkyPalette::For("mars").zenith, SkyPalette::For("day").zenith);
  EXPECT_LT(SkyPalette::For("night").zenith.b, SkyPalette::For("day").zenith.b / 4);
}

}  // namespace
}  // namespace ts
