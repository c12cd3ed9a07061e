// What the scene viewer marks over a scene: waypoint chains of every kind, trigger volumes by
// tag, spline control points; nothing of what is inactive or solid.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/Components.h"
#include "app/ViewerOverlay.h"
#include "gameplay/MDJunctionControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/motion/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineControlPoint.h"
#include "support/EngineFixture.h"
#include "traffic/WayPointHandler.h"

namespace ts {
namespace {

// Builds small scenes by hand in the engine's persistent scene and looks at the list the overlay
// gathers from it. Objects stay for the whole test, so a later Gather also holds the marks of
// everything made before, in addition to what was just added.
class ViewerOverlayTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterAllComponents();
    StartEngine();
  }
  Scene* scene() { return engine_->scenes().persistentScene(); }
  OverlayList Gather() {
    // A new list for every call, so counts are never carried over from the call before.
    OverlayList out;
    ViewerOverlay::Gather({scene()}, out);
    return out;
  }
  // An object whose children stand at `points`, in order.
  GameObject* Chain(const std::vector<glm::vec3>& points) {
    // The chain itself is never moved, and its children's order is the order in which the lines
    // join them.
    GameObject* chain = scene()->CreateObject("Chain");
    for (glm::vec3 p : points) scene()->CreateObject("W", chain)->transform()->SetPosition(p);
    return chain;
  }
  GameObject* Trigger(const std::string& tag, glm::vec3 at) {
    GameObject* object = scene()->CreateObject("Volume");
    object->SetTag(tag);
    object->transform()->SetPosition(at);
    auto* box = object->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Centred on the object by default, the box reaches 1, 2 and 3 m from it along x, y and z. The
    // three lengths differ so that a test can tell from an edge's length which axis it belongs to.
    box->SetSize({2, 4, 6});
    return object;
  }
};

// A glm matrix is indexed by column, and the fourth column holds the translation.
glm::vec3 Translation(const ShapeInstance& marker) {
  return glm::vec3(marker.model[3]);
}

TEST_F(ViewerOverlayTest, EveryKindOfWaypointChainIsDrawnAsTheShowerDrawsItOnce) {
  const std::vector<glm::vec3> points = {{0, 0, 0}, {0, 0, 5}, {3, 0, 9}, {6, 0, 9}};
  GameObject* shown = Chain(points);
  auto* shower = shown->AddComponent<GizmosWayPointShower>();
  shower->GizmosColor = {1, 0, 1, 1};
  // A path that also has a shower is one chain, drawn in the shower's colour.
  shown->AddComponent<WaypointPath>();
  OverlayList one = Gather();
  // Four waypoints make three lines, a sphere at each end and a cube at each of the two between.
  // Had the path and the shower been drawn separately, there would be six lines.
  ASSERT_EQ(one.lines.size(), 3u);
  EXPECT_EQ(one.spheres.size(), 2u);
  ASSERT_EQ(one.cubes.size(), 2u);
  EXPECT_EQ(one.lines[1].from, points[1]);
  EXPECT_EQ(one.lines[1].to, points[2]);
  EXPECT_EQ(glm::vec3(one.lines[0].color), glm::vec3(1, 0, 1));
  EXPECT_EQ(Translation(one.cubes[0]), points[1]);
  // A gizmo sphere's size is its radius; our unit sphere is 1 m across.
  EXPECT_FLOAT_EQ(one.spheres[0].model[0][0], 2);
  EXPECT_EQ(glm::vec3(one.spheres[0].color), glm::vec3(0, 1, 1)) << "cyan at the first";
  EXPECT_EQ(glm::vec3(one.spheres[1].color), glm::vec3(0, 1, 0)) << "green at the last";
  EXPECT_LT(one.spheres[0].color.a, 1) << "markers let the scene show through";

  // A route with no shower, and the waypoints a WayPointHandler drives along.
  Chain({{50, 0, 0}, {60, 0, 0}})->AddComponent<WaypointPath>();
  GameObject* road = Chain({{0, 0, 50}, {0, 0, 60}, {0, 0, 70}});
  // The car is no part of the chain: its handler only points at the road, and that is enough to
  // have the road drawn.
  GameObject* car = scene()->CreateObject("Car");
  car->AddComponent<WayPointHandler>()->WayPoints = road;
  // A second handler on the same chain adds nothing.
  scene()->CreateObject("Car2")->AddComponent<WayPointHandler>()->WayPoints = road;
  OverlayList all = Gather();
  // The shower's chain of four gives three lines, the route of two gives one and the road of three
  // gives two, which is counted once although two cars drive it.
  EXPECT_EQ(all.lines.size(), 3u + 1u + 2u);
  EXPECT_EQ(all.spheres.size(), 2u + 2u + 2u);
  // A chain of two has only ends, so the route adds no cube; the road adds one for its middle
  // waypoint.
  EXPECT_EQ(all.cubes.size(), 2u + 0u + 1u);
  // The road has no shower to take a colour from, so it gets the one a newly made shower starts
  // with.
  EXPECT_EQ(glm::vec3(all.lines.back().color), glm::vec3(GizmosWayPointShower{}.GizmosColor));
}

TEST_F(ViewerOverlayTest, TriggerVolumesAreWireframesInTheirTagsColourWithALabelOnTop) {
  Trigger("park", {10, 0, 20});
  OverlayList box = Gather();
  // A box has twelve edges, and each is one line.
  ASSERT_EQ(box.lines.size(), 12u);
  for (const OverlayLine& edge : box.lines) {
    EXPECT_EQ(glm::vec3(edge.color), glm::vec3(ViewerOverlay::TagColor("park")));
    // Every edge runs along one axis of the 2 x 4 x 6 box.
    const glm::vec3 d = glm::abs(edge.to - edge.from);
    // Each comparison counts as 0 or 1, so the edge must have the box's full length along exactly
    // one axis.
    EXPECT_EQ((d.x == 2) + (d.y == 4) + (d.z == 6), 1);
    // The sum equals the largest part only when the other two are zero. The edge (0, 4, 0) gives 4
    // and 4, while a slanting line (2, 1, 0) would give 3 and 2.
    EXPECT_EQ(d.x + d.y + d.z, std::max({d.x, d.y, d.z}));
  }
  ASSERT_EQ(box.labels.size(), 1u);
  EXPECT_EQ(box.labels[0].text, "park");
  // The box stands at height 0 and is 4 m high, so its top, where the label goes, is at 2.
  EXPECT_EQ(box.labels[0].at, glm::vec3(10, 2, 20));

  GameObject* ball = scene()->CreateObject("RainZone");
  ball->AddComponent<SphereCollider>()->isTrigger = true;
  OverlayList both = Gather();
  EXPECT_GT(both.lines.size(), 12u + 12u) << "a sphere is drawn round, not as a box";
  // The park's box was made first and still holds the first twelve lines; the sphere's begin after
  // them. It stands at the origin with its default radius of 0.5, so every line must start at that
  // distance.
  for (size_t i = 12; i < both.lines.size(); ++i) {
    EXPECT_NEAR(glm::length(both.lines[i].from), 0.5f, 1e-5f);
  }
  ASSERT_EQ(both.labels.size(), 2u);
  EXPECT_EQ(both.labels[1].text, "RainZone") << "an untagged volume goes by its name";
}

TEST_F(ViewerOverlayTest, EachTagHasItsOwnColourAndTheRestAreGrey) {
  const char* tags[] = {"park", "warn1", "over", "rain", "junctionoff", "parking", "sigstop"};
  for (const char* a : tags) {
    for (const char* b : tags) {
      if (a != b) {
        EXPECT_NE(ViewerOverlay::TagColor(a), ViewerOverlay::TagColor(b)) << a << b;
      }
    }
    // The tags above must also stand apart from the colour that tags without one of their own
    // share.
    EXPECT_NE(ViewerOverlay::TagColor(a), ViewerOverlay::TagColor("Untagged")) << a;
  }
  EXPECT_EQ(ViewerOverlay::TagColor("junctionon"), ViewerOverlay::TagColor("junctionoff"));
  EXPECT_EQ(ViewerOverlay::TagColor("Finish"), ViewerOverlay::TagColor(""));
}

TEST_F(ViewerOverlayTest, SolidCollidersInactiveObjectsAndDisabledPartsAreLeftOut) {
  GameObject* solid = scene()->CreateObject("Car");
  solid->AddComponent<BoxCollider>();
  // Here the whole object is switched off, while on the next line the object stays active and only
  // its collider is disabled; either is enough to leave the volume out.
  Trigger("over", {0, 0, 0})->SetActive(false);
  Trigger("warn1", {0, 0, 0})->GetComponent<BoxCollider>()->SetEnabled(false);
  GameObject* hidden = Chain({{0, 0, 0}, {1, 0, 0}});
  hidden->AddComponent<WaypointPath>();
  hidden->SetActive(false);
  // Checked once for all four: a mark from any one of them makes the list not empty.
  EXPECT_TRUE(Gather().empty());
}

TEST_F(ViewerOverlayTest, ControlPointsAreDotsAndTheOnesWithMetadataAreMarkedAndNamed) {
  GameObject* track = scene()->CreateObject("Track");
  track->AddComponent<Spline>();
  for (int i = 0; i < 3; ++i) {
    GameObject* point = scene()->CreateObject("CP", track);
    point->transform()->SetPosition({0, 0, 20.0f * i});
    point->AddComponent<SplineControlPoint>();
    // Only the middle point, at 20 m, carries metadata, so the larger dot, its colour and the
    // single label must all belong to it.
    if (i == 1) point->AddComponent<MDJunctionControl>();
  }
  const OverlayList out = Gather();
  ASSERT_EQ(out.spheres.size(), 3u);
  EXPECT_FLOAT_EQ(out.spheres[0].model[0][0], ViewerOverlay::kDotSize);
  EXPECT_FLOAT_EQ(out.spheres[1].model[0][0], ViewerOverlay::kMetadataDotSize);
  EXPECT_EQ(glm::vec3(out.spheres[1].color), glm::vec3(ViewerOverlay::kMetadataColor));
  EXPECT_EQ(Translation(out.spheres[1]), glm::vec3(0, 0, 20));
  ASSERT_EQ(out.labels.size(), 1u);
  // The label is the class name of the metadata component, not the name of the point, which is
  // "CP" for all three.
  EXPECT_EQ(out.labels[0].text, "MDJunctionControl");
  EXPECT_TRUE(out.lines.empty());
}

}  // namespace
}  // namespace ts
