/*
 * Checks collider geometry through pair overlap, world bounds and ray hits, then how colliders are
 * built from scene data and what a collider without a shape does. Table rows describe shapes as
 * plain values, and the fixture turns each into a live object in the persistent scene before the
 * physics call. Overlap is handed its two colliders, so objects left by earlier rows do not
 * matter. Raycast is given only a ray, so each row's object must be switched off after its cast.
 * The last three tests bypass the tables and work on scene data or a bare component.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneReader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

// One collider on its own object, as a row of a table describes it.
struct Shape {
  enum Type { Box, Sphere } type = Box;
  glm::vec3 position{0.0f};
  // Degrees about each axis: {0, 0, 45} stands a unit box on its edge, so it reaches sqrt(0.5),
  // about 0.707, along x and y instead of 0.5.
  glm::vec3 euler{0.0f};
  glm::vec3 scale{1.0f};
  glm::vec3 size{1.0f};  // a box's size
  float radius = 0.5f;   // a sphere's radius
  // In the object's own space, so the object's turn and scale apply to it. With yaw 90 and scale
  // 2, {0, 0, 1} ends up 2 along world x.
  glm::vec3 center{0.0f};
};

// Members not listed keep their defaults, so this is a unit box at scale 1, reaching 0.5 from its
// centre each way.
Shape BoxAt(glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
  return {Shape::Box, position, euler};
}
Shape SphereAt(glm::vec3 position, float radius = 0.5f) {
  Shape s{Shape::Sphere, position};
  s.radius = radius;
  return s;
}
// Takes the shape by value and returns the changed copy, so calls nest within a table row, as in
// Offset(Scaled(BoxAt(...), ...), ...).
Shape Scaled(Shape s, glm::vec3 scale) {
  s.scale = scale;
  return s;
}
Shape Offset(Shape s, glm::vec3 center) {
  s.center = center;
  return s;
}

class ColliderTest : public EngineFixture {
 protected:
  void SetUp() override {
    StartEngine();
    RegisterEngineComponents();
  }

  // The object has no parent, so its local place is also its world place. The scene keeps the
  // object and the caller gets a plain pointer; objects made earlier in the same test stay in the
  // scene.
  Collider* Make(const Shape& s) {
    GameObject* o = engine_->scenes().persistentScene()->CreateObject("shape");
    o->transform()->SetLocalPosition(s.position);
    o->transform()->SetLocalEulerAngles(s.euler);
    o->transform()->SetLocalScale(s.scale);
    Collider* made = nullptr;
    if (s.type == Shape::Box) {
      auto* box = o->AddComponent<BoxCollider>();
      box->SetSize(s.size);
      made = box;
    } else {
      auto* sphere = o->AddComponent<SphereCollider>();
      sphere->SetRadius(s.radius);
      made = sphere;
    }
    // The centre belongs to the base class, so one call serves both branches.
    made->SetCenter(s.center);
    return made;
  }
};

struct OverlapCase {
  std::string name;
  Shape a;
  Shape b;
  bool overlap;
};

TEST_F(ColliderTest, OverlapTable) {
  const glm::vec3 turnZ{0, 0, 45};
  // Most rows sit just to one side of a limit. A sphere of radius 0.5 at {0.8, 0.8} is 0.3 from
  // the corner on each axis, 0.42 in all, so it overlaps; at {0.9, 0.9} that is 0.57 and it does
  // not. The crossed ridges each reach 0.707 towards the other, 1.414 together, so 1.5 parts them
  // and 1.35 does not. Exact touching counts as overlap.
  const std::vector<OverlapCase> cases = {
      {"boxes apart", BoxAt({1.5f, 0, 0}), BoxAt({0, 0, 0}), false},
      {"boxes touching faces", BoxAt({1, 0, 0}), BoxAt({0, 0, 0}), true},
      {"boxes overlapping", BoxAt({0.9f, 0.3f, -0.2f}), BoxAt({0, 0, 0}), true},
      // The turned box's bounds reach the other's corner, its faces do not.
      {"turned box off a corner", BoxAt({1.2f, 1.2f, 0}, turnZ), BoxAt({0, 0, 0}), false},
      {"turned box's corner poking in", BoxAt({1.1f, 0, 0}, turnZ), BoxAt({0, 0, 0}), true},
      {"same place unturned, apart", BoxAt({1.1f, 0, 0}), BoxAt({0, 0, 0}), false},
      // Two ridges crossing at right angles: only the axis across both edges parts them.
      {"crossed ridges apart", BoxAt({0, 1.5f, 0}, {45, 0, 0}), BoxAt({0, 0, 0}, turnZ), false},
      {"crossed ridges meeting", BoxAt({0, 1.35f, 0}, {45, 0, 0}), BoxAt({0, 0, 0}, turnZ), true},
      {"sphere beside a box", SphereAt({1.1f, 0, 0}), BoxAt({0, 0, 0}), false},
      {"sphere touching a face", SphereAt({1, 0, 0}), BoxAt({0, 0, 0}), true},
      {"sphere near a corner, in", SphereAt({0.8f, 0.8f, 0}), BoxAt({0, 0, 0}), true},
      {"sphere near a corner, out", SphereAt({0.9f, 0.9f, 0}), BoxAt({0, 0, 0}), false},
      {"sphere at a turned box's corner", SphereAt({1.1f, 0, 0}), BoxAt({0, 0, 0}, turnZ), true},
      {"spheres touching", SphereAt({1, 0, 0}), SphereAt({0, 0, 0}), true},
      {"spheres apart", SphereAt({1.01f, 0, 0}), SphereAt({0, 0, 0}), false},
      {"box stretched by scale", Scaled(BoxAt({0, 0, 0}), {3, 1, 1}), BoxAt({1.9f, 0, 0}), true},
      {"box squeezed by scale", Scaled(BoxAt({0, 0, 0}), {1, 0.2f, 1}), BoxAt({0, 0.7f, 0}), false},
      {"box mirrored by scale", Scaled(BoxAt({0, 0, 0}), {-3, 1, 1}), BoxAt({1.9f, 0, 0}), true},
      {"sphere grows with its largest scale", Scaled(SphereAt({1.4f, 0, 0}), {1, 2, 1}),
       BoxAt({0, 0, 0}), true},
      {"box centre offset", Offset(BoxAt({0, 0, 0}), {2, 0, 0}), BoxAt({2.9f, 0, 0}), true},
      {"box centre offset, away", Offset(BoxAt({0, 0, 0}), {-2, 0, 0}), BoxAt({0.9f, 0, 0}), false},
      // Yaw 90 turns local forward to world right; the offset turns and scales with the object.
      {"offset turned and scaled",
       Offset(Scaled(BoxAt({0, 0, 0}, {0, 90, 0}), {2, 2, 2}), {0, 0, 1}), BoxAt({3.4f, 0, 0}),
       true},
      {"sphere centre offset", Offset(SphereAt({0, 0, 0}), {0, 0, 3}), BoxAt({0, 0, 3.9f}), true},
      // A broken animation can send an object nowhere; it then touches nothing.
      {"box at NaN", BoxAt({NAN, 0, 0}), BoxAt({0, 0, 0}), false},
      {"sphere at NaN", SphereAt({0, NAN, 0}), BoxAt({0, 0, 0}), false},
  };
  for (const OverlapCase& c : cases) {
    Collider* a = Make(c.a);
    Collider* b = Make(c.b);
    EXPECT_EQ(Physics::Overlap(*a, *b), c.overlap) << c.name;
    // Box against sphere and sphere against box must agree, as must two boxes whichever one is
    // turned.
    EXPECT_EQ(Physics::Overlap(*b, *a), c.overlap) << c.name << " (the other way round)";
  }
}

TEST_F(ColliderTest, BoundsOfATurnedBoxReachItsCorners) {
  Shape s = BoxAt({1, 2, 3}, {0, 0, 45});
  s.size = {2, 2, 4};
  const Bounds b = Make(s)->bounds();
  // The half sizes across the turn are 1 and 1, so a corner lies sqrt(2) from the centre in x and
  // y. The turn is about z, so that axis keeps its half size of 2 and runs from 3 - 2 = 1 to 3 + 2
  // = 5.
  const float reach = std::sqrt(2.0f);
  EXPECT_NEAR(b.min.x, 1 - reach, 1e-5f);
  EXPECT_NEAR(b.max.y, 2 + reach, 1e-5f);
  EXPECT_NEAR(b.min.z, 1, 1e-5f);
  EXPECT_NEAR(b.max.z, 5, 1e-5f);
}

struct RayCase {
  std::string name;
  Shape shape;
  glm::vec3 origin;
  glm::vec3 direction;
  bool hits;
  // World units along the ray, whatever the direction's length: {0, 0, 7} still gives 4.5 to a
  // face at z 4.5. Rows that miss leave this and the normal at their defaults, which are not
  // compared.
  float distance = 0;
  glm::vec3 normal{0.0f};
};

TEST_F(ColliderTest, RayAgainstOneShape) {
  const glm::vec3 ahead{0, 0, 1};
  const glm::vec3 back{0, 0, -1};
  // The sphere of radius 1 met 0.6 off its axis has a half chord of sqrt(1 - 0.36) = 0.8, so the
  // hit is at 5 - 0.8 = 4.2 with normal {0.6, 0, -0.8}. The box turned 45 degrees has its near
  // edge at 5 - 0.707, and each unit sideways moves the surface back by one, hence the added 0.2.
  // A start inside a shape is a miss, but a start on a face heading in hits at distance 0.
  const std::vector<RayCase> cases = {
      {"box ahead", BoxAt({0, 0, 5}), {0, 0, 0}, ahead, true, 4.5f, back},
      {"direction need not be unit", BoxAt({0, 0, 5}), {0, 0, 0}, {0, 0, 7}, true, 4.5f, back},
      {"box from the side", BoxAt({5, 0, 0}), {0, 0.2f, 0.3f}, {1, 0, 0}, true, 4.5f, {-1, 0, 0}},
      // Yaw 90 turns the long local x along world z.
      {"box scaled and turned",
       Scaled(BoxAt({0, 0, 5}, {0, 90, 0}), {4, 1, 1}),
       {0, 0, 0},
       ahead,
       true,
       3,
       back},
      {"box turned 45 degrees, edge on",
       BoxAt({0, 0, 5}, {0, 45, 0}),
       {0.2f, 0, 0},
       ahead,
       true,
       5 - std::sqrt(0.5f) + 0.2f,
       glm::normalize(glm::vec3(1, 0, -1))},
      {"box centre offset",
       Offset(BoxAt({0, 0, 5}), {0, 0, 2}),
       {0, 0, 0},
       ahead,
       true,
       6.5f,
       back},
      {"box beside the ray", BoxAt({0, 0, 5}), {0.6f, 0, 0}, ahead, false},
      {"box behind the ray", BoxAt({0, 0, 5}), {0, 0, 0}, back, false},
      {"ray starting inside a box", BoxAt({0, 0, 0}), {0.1f, 0, 0}, ahead, false},
      {"ray starting on a face, heading in", BoxAt({0, 0, 5}), {0, 0, 4.5f}, ahead, true, 0, back},
      {"ray starting on a face, heading out", BoxAt({0, 0, 5}), {0, 0, 4.5f}, back, false},
      {"sphere ahead, scaled",
       Scaled(SphereAt({0, 0, 5}), {2, 2, 2}),
       {0, 0, 0},
       ahead,
       true,
       4,
       back},
      {"sphere off the axis",
       SphereAt({0, 0, 5}, 1),
       {0.6f, 0, 0},
       ahead,
       true,
       4.2f,
       {0.6f, 0, -0.8f}},
      {"sphere beside the ray", SphereAt({0, 0, 5}), {0.6f, 0, 0}, ahead, false},
      {"sphere behind the ray", SphereAt({0, 0, 5}), {0, 0, 0}, back, false},
      {"ray starting inside a sphere", SphereAt({0, 0, 0}), {0, 0.2f, 0}, ahead, false},
      {"zero direction", BoxAt({0, 0, 0.5f}), {0, 0, 0}, {0, 0, 0}, false},
      {"box at NaN", BoxAt({0, NAN, 5}), {0, 0, 0}, ahead, false},
      {"sphere at NaN", SphereAt({0, 0, NAN}), {0, 0, 0}, ahead, false},
      {"ray from NaN", BoxAt({0, 0, 5}), {NAN, 0, 0}, ahead, false},
  };
  for (const RayCase& c : cases) {
    Collider* collider = Make(c.shape);
    RaycastHit hit;
    const bool hits = Physics::Raycast(c.origin, c.direction, hit);
    // Must come before the continue below, or a row that misses would leave its object active.
    collider->gameObject()->SetActive(false);  // out of the way of the next row
    EXPECT_EQ(hits, c.hits) << c.name;
    // The hit is fresh for each row, so this shows that a miss leaves no collider in it.
    if (!hits) {
      EXPECT_EQ(hit.collider, nullptr) << c.name;
    }
    // A wrong result is already reported above, and comparing details needs a real hit on both
    // sides. It also keeps the zero direction, which cannot be normalized, from the lines below.
    if (!hits || !c.hits) continue;
    EXPECT_EQ(hit.collider, collider) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    const glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
    EXPECT_NEAR(glm::distance(hit.point, expectedPoint), 0, 1e-4f) << c.name;
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, 1e-4f) << c.name;
  }
}

TEST_F(ColliderTest, SceneDataSetsTheFieldsOfBaseAndShape) {
  const auto data = nlohmann::json::parse(R"({"name": "Volume", "components": [
      {"class": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [4, 2, 8]},
      {"class": "SphereCollider", "center": [1, 0, 0], "radius": 2.5},
      {"class": "Rigidbody", "isKinematic": false, "mass": 3}]})");
  BuiltObjects built =
      SceneReader::Build(data, "volume", engine_->scenes().persistentScene(), true);
  // Stops the test here, because front() on an empty list is undefined.
  ASSERT_EQ(built.error, "");
  GameObject& o = *built.objects.front();
  auto* box = o.GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->center(), glm::vec3(0, 1, 0));
  EXPECT_EQ(box->size(), glm::vec3(4, 2, 8));
  auto* sphere = o.GetComponent<SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  // The sphere's entry leaves isTrigger out, so it stays false although the box before it in the
  // same object set it.
  EXPECT_FALSE(sphere->isTrigger);
  EXPECT_EQ(sphere->center(), glm::vec3(1, 0, 0));
  // Exact comparison is fine, since 2.5 has an exact float value.
  EXPECT_EQ(sphere->radius(), 2.5f);
  auto* body = o.GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(body->mass, 3.0f);
}

// A size needs three numbers and this one has two. The build must hand back no objects at all, and
// the error must hold the path to the bad value: component 0, field size.
TEST_F(ColliderTest, BadSceneDataIsRefusedWithWhereAndWhat) {
  const auto data = nlohmann::json::parse(
      R"({"name": "Volume", "components": [{"class": "BoxCollider", "size": [4, 2]}]})");
  BuiltObjects built =
      SceneReader::Build(data, "volume", engine_->scenes().persistentScene(), true);
  EXPECT_TRUE(built.objects.empty());
  EXPECT_NE(built.error.find("/components/0/size"), std::string::npos) << built.error;
}

TEST_F(ColliderTest, TheShapelessBaseSaysSoAndTakesNoPart) {
  // Empties the log so that the last line read below comes from adding this component.
  Log::Clear();
  GameObject* o = engine_->scenes().persistentScene()->CreateObject("Odd");
  o->AddComponent<Collider>();
  // The component was added, yet physics does not count it among its colliders.
  EXPECT_EQ(Physics::Of(*engine_).colliderCount(), 0);
  // Stops before back(), which needs at least one line.
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_NE(Log::Lines().back().find("\"Odd\" has no shape"), std::string::npos);
}

}  // namespace
}  // namespace ts
