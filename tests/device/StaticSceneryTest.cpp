/*
 * Tests how shapes that hold still are merged into patches of shared geometry while the others
 * remain instances in the draw list. Typically a test loads a scene from JSON, gathers so that
 * shapes join patches, changes something, gathers again and looks at both sides: what the list
 * draws and what the patches hold. Gathering brings membership up to date, and laying turns a
 * patch's members into vertices, so laying has to follow a gather. The list and the merged scenery
 * live in the fixture and carry over from one gather to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "DeviceTestScene.h"
#include "device/DrawList.h"
#include "device/StaticScenery.h"
#include "platform/core/GameObject.h"
#include "platform/render/Shape.h"

namespace ts {
namespace {

class StaticSceneryTest : public DeviceTestScene {
 public:
  // No view is given, so nothing is left out for being out of sight. The result refers to the
  // fixture's own list, so a later gather changes what an earlier result shows.
  const DrawList& Gather() {
    list_.Gather(engine_->scenes().loadedScenes(), nullptr, {}, &statics_);
    return list_;
  }
  // The path must name an object of the loaded scene, since the pointer is dereferenced at once.
  GameObject& Object(const char* path) { return *scene().FindPath(path); }
  Shape& ShapeOf(const char* path) { return *Object(path).GetComponent<Shape>(); }
  // The patch of boxes of plain surface the merged shapes lie in.
  const StaticChunk& OnlyChunk() {
    EXPECT_EQ(statics_.chunks().size(), 1u);
    return statics_.chunks().front();
  }
  // Lays every patch that needs it, as the renderer does before a draw.
  std::vector<MergedVertex> LayAll() {
    // Patches that are not dirty are skipped, so this stays empty when none needs laying. A test
    // that loops over the result should first check that it holds something.
    std::vector<MergedVertex> out;
    for (size_t i = 0; i < statics_.chunks().size(); ++i) {
      if (statics_.chunks()[i].dirty) statics_.Lay(static_cast<int>(i), out);
    }
    return out;
  }
  DrawList list_;
  StaticScenery statics_;
};

TEST_F(StaticSceneryTest, StillOpaqueShapesJoinThePatchesAndTheRestStayInTheLists) {
  ASSERT_TRUE(Load(R"([
    {"name": "Crate", "components": [{"class": "Shape"}]},
    {"name": "Post", "components": [{"class": "Shape", "shape": "cylinder"}]},
    {"name": "Pine", "components": [{"class": "Shape", "shape": "cone"}]},
    {"name": "Ground", "components": [{"class": "Shape", "shape": "plane"}]},
    {"name": "Crown", "components": [{"class": "Shape", "shape": "sphere"}]},
    {"name": "Figure", "components": [{"class": "Shape", "shape": "capsule"}]},
    {"name": "Glass", "components": [{"class": "Shape", "color": [1, 1, 1, 0.5]}]},
    {"name": "Off", "components": [{"class": "Shape", "enabled": false}]}
  ])"));
  const DrawList& list = Gather();
  EXPECT_EQ(statics_.merged(), 4u) << "box, cylinder, cone and plane";
  EXPECT_EQ(list.of(ShapeKind::Sphere).size(), 1u) << "spheres stay instanced";
  EXPECT_EQ(list.of(ShapeKind::Capsule).size(), 1u) << "and so do capsules";
  ASSERT_EQ(list.of(ShapeKind::Box).size(), 1u) << "translucent shapes keep their sorted runs";
  EXPECT_EQ(list.of(ShapeKind::Box)[0].color.a, 0.5f);
  // Crown, Figure and Glass. Off is disabled and counts neither here nor in a patch.
  EXPECT_EQ(list.total(), 3u);
  // The plane is seen from both sides, so it is drawn apart from the culled solids.
  ASSERT_EQ(statics_.chunks().size(), 2u);
  for (const StaticChunk& chunk : statics_.chunks()) {
    EXPECT_EQ(chunk.members.size(), chunk.twoSided ? 1u : 3u);
  }
  Gather();
  EXPECT_EQ(statics_.merged(), 4u) << "a still scene stays merged frame after frame";
  EXPECT_EQ(list.total(), 3u);
}

// The model a shape is drawn with where its object now is.
glm::mat4 ModelOf(const GameObject& object) {
  // glm::scale multiplies on the right, so the size is applied to the unit shape first and the
  // object's world transform after it.
  return glm::scale(object.transform()->localToWorldMatrix(), object.GetComponent<Shape>()->size);
}

TEST_F(StaticSceneryTest, AShapeThatChangesAfterTheMergeLeavesItsPatchAndIsDrawnAsItNowIs) {
  using Change = std::function<void(StaticSceneryTest&)>;
  const struct {
    const char* change;
    Change make;
    // Given in scene order, because the models are compared as ordered lists.
    std::vector<const char*> leavers;
    bool drawn;  // the leavers are drawn on their own, or not at all
  } cases[] = {
      {"moved",
       [](auto& t) {
         t.Object("Yard/Mover").transform()->SetLocalPosition({9, 0, 9});
       },
       {"Yard/Mover"},
       true},
      {"its parent moved",
       [](auto& t) {
         // Neither child's local position changes, yet both move in the world, so both must leave.
         t.Object("Yard").transform()->SetLocalPosition({0, 1, 0});
       },
       {"Yard/Mover", "Yard/Still"},
       true},
      {"recoloured",
       [](auto& t) {
         t.ShapeOf("Yard/Mover").color = {0, 0, 1, 1};
       },
       {"Yard/Mover"},
       true},
      {"resized",
       [](auto& t) {
         t.ShapeOf("Yard/Mover").size = {2, 2, 2};
       },
       {"Yard/Mover"},
       true},
      {"another material",
       [](auto& t) { t.ShapeOf("Yard/Mover").material = "tiles"; },
       {"Yard/Mover"},
       true},
      {"made translucent",
       [](auto& t) { t.ShapeOf("Yard/Mover").color.a = 0.5f; },
       {"Yard/Mover"},
       true},
      {"disabled",
       [](auto& t) { t.ShapeOf("Yard/Mover").SetEnabled(false); },
       {"Yard/Mover"},
       false},
      {"deactivated",
       [](auto& t) { t.Object("Yard/Mover").SetActive(false); },
       {"Yard/Mover"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    // The rounds share one fixture, so the counts checked after loading also show that nothing
    // from the last round's scene is still merged or listed.
    ASSERT_TRUE(Load(R"([{"name": "Yard", "children": [
      {"name": "Mover", "transform": {"position": [1, 0, 1]}, "components": [{"class": "Shape"}]},
      {"name": "Still", "transform": {"position": [3, 0, 1]}, "components": [{"class": "Shape"}]}]}
    ])"));
    ASSERT_EQ(Gather().total(), 0u);
    ASSERT_EQ(statics_.merged(), 2u);
    LayAll();
    c.make(*this);
    // Worked out after the change, so a moved or resized shape is expected with its new matrix.
    // For a disabled or inactive one this stays empty, and so must the list.
    std::vector<glm::mat4> expected;
    if (c.drawn) {
      for (const char* path : c.leavers) expected.push_back(ModelOf(Object(path)));
    }
    std::vector<glm::mat4> drawn;
    for (const ShapeInstance& box : Gather().of(ShapeKind::Box)) drawn.push_back(box.model);
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(statics_.merged(), 2 - c.leavers.size());
    EXPECT_TRUE(OnlyChunk().dirty) << "the patch is laid again without what left it";
    // One box's vertices for each member that remains: a single box when only the mover left, none
    // when the parent moved and took both. Even then the emptied patch still counts as the one
    // chunk.
    EXPECT_EQ(LayAll().size(), ShapeMesh::Build(ShapeKind::Box).size() * statics_.merged());
    Gather();
    EXPECT_EQ(statics_.merged(), 2 - c.leavers.size()) << "what left stays on its own";
  }
}

TEST_F(StaticSceneryTest, ADestroyedShapeIsGoneFromItsPatchAfterTheFrame) {
  ASSERT_TRUE(Load(R"([
    {"name": "Shed", "components": [{"class": "Shape"}]},
    {"name": "Hut", "transform": {"position": [4, 0, 0]}, "components": [{"class": "Shape"}]}
  ])"));
  Gather();
  ASSERT_EQ(statics_.merged(), 2u);
  GameObject::Destroy(&Object("Shed"));
  engine_->Frame(0.02f);
  EXPECT_EQ(Gather().total(), 0u);
  EXPECT_EQ(statics_.merged(), 1u);
  const std::vector<MergedVertex> laid = LayAll();
  ASSERT_FALSE(laid.empty());
  // The hut's box spans x from 3.5 to 4.5, while the shed's stood around 0 and would fall far
  // outside.
  for (const MergedVertex& v : laid) EXPECT_NEAR(v.position.x, 4, 0.5001f) << "only the hut's";
}

TEST_F(StaticSceneryTest, AShapeShownAfterTheMergeJoinsItsPatch) {
  ASSERT_TRUE(Load(R"([
    {"name": "Shed", "components": [{"class": "Shape"}]},
    {"name": "Late", "active": false, "components": [{"class": "Shape"}]}
  ])"));
  Gather();
  ASSERT_EQ(statics_.merged(), 1u);
  LayAll();
  Object("Late").SetActive(true);
  // Unlike a shape that changed while merged, one first shown later goes into the patch at once,
  // so the list stays empty.
  EXPECT_EQ(Gather().total(), 0u);
  EXPECT_EQ(statics_.merged(), 2u);
  EXPECT_TRUE(OnlyChunk().dirty);
}

TEST_F(StaticSceneryTest, PatchesFollowTheGroundAndTheWayOfDrawing) {
  ASSERT_TRUE(Load(R"([
    {"name": "A", "components": [{"class": "Shape"}]},
    {"name": "B", "transform": {"position": [20, 0, 30]}, "components": [{"class": "Shape"}]},
    {"name": "FarOn", "transform": {"position": [0, 0, 500]}, "components": [{"class": "Shape"}]},
    {"name": "Paving", "components": [{"class": "Shape", "material": "tiles"}]}
  ])"));
  Gather();
  ASSERT_EQ(statics_.chunks().size(), 3u);
  std::vector<size_t> sizes;
  for (const StaticChunk& chunk : statics_.chunks()) sizes.push_back(chunk.members.size());
  // A and B lie about 36 apart and share a patch. FarOn is 500 away, and Paving stands where A
  // does but has another surface. Patches are expected in the scene order of their first members,
  // which the fixed indexes here rely on.
  EXPECT_EQ(sizes, (std::vector<size_t>{2, 1, 1})) << "near boxes share, far or tiled ones not";
  EXPECT_EQ(statics_.chunks()[2].surface, Surface::Tiles);
  std::vector<MergedVertex> near;
  statics_.Lay(0, near);
  const StaticChunk& first = statics_.chunks()[0];
  for (const MergedVertex& v : near) {
    // Clamping leaves a point inside the bound where it is, so the length is how far a vertex
    // sticks out: 0 within, 0.5 for one half a unit past a side.
    EXPECT_LT(glm::length(glm::clamp(v.position, first.low, first.high) - v.position), 1e-4f)
        << "the bound holds it all";
    // The corner (0.5, 0.5, 0.5) is sqrt(0.75) = 0.8660 from the centre. B's vertices pass only if
    // local is measured in the box and not in the world.
    EXPECT_LE(glm::length(v.local), 0.8661f) << "corners of the unit box";
  }
}

// Seen from outside, a merged triangle turns the same way whether its solid was mirrored or not,
// so the culling that keeps outer faces keeps them for both.
TEST_F(StaticSceneryTest, AMirroredSolidIsLaidWithItsTrianglesTurnedBack) {
  // Not mirrored, mirrored by one negative axis, and flipped on two axes, where the signs cancel
  // (1 * -2 * -1 = 2) and the triangles must not be turned back.
  for (const char* scale : {"[1, 1, 1]", "[-1, 1, 1]", "[1, -2, -1]"}) {
    SCOPED_TRACE(scale);
    ASSERT_TRUE(Load(std::string(R"([{"name": "Crate", "transform": {"scale": )") + scale +
                     R"(}, "components": [{"class": "Shape"}]}])"));
    Gather();
    std::vector<MergedVertex> laid;
    statics_.Lay(0, laid);
    ASSERT_EQ(laid.size() % 3, 0u);
    ASSERT_FALSE(laid.empty());
    for (size_t t = 0; t < laid.size(); t += 3) {
      const glm::vec3 turn = glm::cross(laid[t + 1].position - laid[t].position,
                                        laid[t + 2].position - laid[t].position);
      EXPECT_GT(glm::dot(turn, laid[t].normal), 0) << "triangle " << t / 3;
      // The check above would also pass with turn and normal both reversed. The crate is centred
      // on the origin, so a triangle's centre lies on its outer side: on the face x = 0.5, the dot
      // product with (1, 0, 0) is 0.5.
      const glm::vec3 centre =
          (laid[t].position + laid[t + 1].position + laid[t + 2].position) / 3.0f;
      EXPECT_GT(glm::dot(centre, laid[t].normal), 0) << "normals point out";
    }
  }
}

TEST_F(StaticSceneryTest, TheTrackStaysInTheListsBesideTheMergedScenery) {
  ASSERT_TRUE(Load(R"([
    {"name": "Main", "components": [{"class": "Spline"}], "children": [
      {"name": "A", "components": [{"class": "SplineControlPoint"}]},
      {"name": "B", "transform": {"position": [0, 0, 200]}, "components": [{"class": "SplineControlPoint"}]}]},
    {"name": "Hut", "transform": {"position": [6, 0, 10]}, "components": [{"class": "Shape"}]}
  ])"));
  DrawList alone;
  // Gathered without merged scenery, so this list holds the hut as well as the track's pieces and
  // gives the count to compare with.
  alone.Gather(engine_->scenes().loadedScenes());
  const std::vector<ShapeInstance> all = alone.of(ShapeKind::Box);
  ASSERT_GT(all.size(), 200u);
  ASSERT_EQ(Gather().of(ShapeKind::Box).size(), all.size() - 1) << "every piece, and not the hut";
  EXPECT_EQ(list_.of(ShapeKind::Box).front().model, all.front().model);
  EXPECT_EQ(statics_.merged(), 1u);
}

TEST_F(StaticSceneryTest, APatchTheViewsEdgeCutsIsDrawnShapeByShape) {
  ASSERT_TRUE(Load(R"([
    {"name": "InView", "transform": {"position": [10, 0, 30]}, "components": [{"class": "Shape"}]},
    {"name": "OutOfView", "transform": {"position": [60, 0, 30]}, "components": [{"class": "Shape"}]},
    {"name": "Lone", "transform": {"position": [-5, 0, 40]}, "components": [{"class": "Shape"}]},
    {"name": "Behind", "transform": {"position": [-5, 0, -40]}, "components": [{"class": "Shape"}]}
  ])"));
  // The first gather has no view, so all four boxes are merged before the view cuts any patch.
  Gather();
  LayAll();
  // Looking along +Z from the origin, 60 degrees, 100 m far clip.
  const Frustum view(glm::perspectiveLH_NO(glm::radians(60.0f), 16 / 9.0f, 0.3f, 100.0f) *
                     glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)));
  // The view's half width at z = 30 is 30 * tan(30°) * 16 / 9, about 30.8, so x = 10 is inside and
  // x = 60 outside, and the patch they share is cut. Lone's patch is wholly in view and is drawn
  // merged, so it must not show up in the list as well.
  list_.Gather(engine_->scenes().loadedScenes(), &view, {}, &statics_);
  std::vector<glm::vec3> drawn;
  // Column 3 of the model holds the translation, which is the box's position.
  for (const ShapeInstance& box : list_.of(ShapeKind::Box)) drawn.push_back(box.model[3]);
  EXPECT_EQ(drawn, (std::vector<glm::vec3>{{10, 0, 30}})) << "of the cut patch, what the view sees";
  std::vector<ChunkSight> sights;
  for (const StaticChunk& chunk : statics_.chunks()) sights.push_back(chunk.sight);
  EXPECT_EQ(sights,
            (std::vector<ChunkSight>{ChunkSight::Edge, ChunkSight::Whole, ChunkSight::Hidden}));
  // Being drawn singly for one view does not take a shape out of its patch.
  EXPECT_EQ(statics_.merged(), 4u) << "all stay merged";
}

}  // namespace
}  // namespace ts
