// The viewer's own camera: placing, looking round by drag, flying by keys and the wheel's speed.
#include <gtest/gtest.h>

#include "device/FreeCamera.h"

namespace ts {
namespace {

void ExpectNear(glm::vec3 got, glm::vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST(FreeCameraTest, PlacedAlongADirectionItLooksThatWayWithTheHorizonLevel) {
  const glm::vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, -1, -1}, {-3, 2, 4}};
  for (glm::vec3 d : directions) {
    FreeCamera camera;
    camera.Place({1, 2, 3}, d);
    ExpectNear(camera.forward(), glm::normalize(d));
    EXPECT_NEAR(camera.right().y, 0, 1e-6f) << "no roll";
    EXPECT_NEAR(glm::dot(camera.right(), camera.forward()), 0, 1e-5f);
    EXPECT_EQ(camera.pose().eye, glm::vec3(1, 2, 3));
  }
  // Our world is left-handed: looking along +Z, +X is on the right.
  FreeCamera camera;
  camera.Place({0, 0, 0}, {0, 0, 1});
  ExpectNear(camera.right(), {1, 0, 0});
  // Straight down stops short, so the view never flips over.
  camera.Place({0, 0, 0}, {0, -1, 0});
  EXPECT_FLOAT_EQ(camera.pitch(), -FreeCamera::kMaxPitch);
}

TEST(FreeCameraTest, DraggingRightTurnsRightDraggingDownLooksDownAndPitchStopsShort) {
  FreeCamera camera;
  camera.Place({0, 0, 0}, {0, 0, 1});
  camera.Look({90 / FreeCamera::kDegreesPerPixel, 0});
  ExpectNear(camera.forward(), {1, 0, 0});
  camera.Look({0, 30 / FreeCamera::kDegreesPerPixel});
  EXPECT_NEAR(camera.pitch(), -30, 1e-3f);
  EXPECT_LT(camera.forward().y, 0);
  camera.Look({0, 1e6f});
  EXPECT_FLOAT_EQ(camera.pitch(), -FreeCamera::kMaxPitch);
  camera.Look({0, -1e6f});
  EXPECT_FLOAT_EQ(camera.pitch(), FreeCamera::kMaxPitch);
  // Whole turns do not pile up in the yaw.
  camera.Look({3600 / FreeCamera::kDegreesPerPixel, 0});
  EXPECT_NEAR(camera.yaw(), 90, 1e-2f);
}

TEST(FreeCameraTest, FliesAlongItsViewAtItsSpeedWithUpAndDownAlongTheWorld) {
  const struct {
    glm::vec3 move;
    bool fast;
    glm::vec3 travelled;  // in metres a second of flight at the start speed
  } cases[] = {
      {{0, 0, 1}, false, {0, -0.7071068f, 0.7071068f}},  // forward, looking 45 degrees down
      {{1, 0, 0}, false, {1, 0, 0}},                     // right stays level
      {{0, 1, 0}, false, {0, 1, 0}},                     // up is the world's, not the view's
      {{0, 0, -1},
       true,
       {0, FreeCamera::kFastFactor * 0.7071068f, -FreeCamera::kFastFactor * 0.7071068f}},
  };
  for (const auto& c : cases) {
    FreeCamera camera;
    camera.Place({0, 10, 0}, {0, -1, 1});
    camera.Fly(c.move, 0.5f, c.fast);
    ExpectNear(camera.eye(), glm::vec3(0, 10, 0) + c.travelled * FreeCamera::kStartSpeed * 0.5f);
  }
}

TEST(FreeCameraTest, TheWheelScalesTheSpeedWithinItsRange) {
  FreeCamera camera;
  camera.Wheel(2);
  EXPECT_NEAR(camera.speed(), FreeCamera::kStartSpeed * 1.5625f, 1e-4f);
  camera.Wheel(-2);
  EXPECT_NEAR(camera.speed(), FreeCamera::kStartSpeed, 1e-4f);
  camera.Wheel(100);
  EXPECT_FLOAT_EQ(camera.speed(), FreeCamera::kMaxSpeed);
  camera.Wheel(-1000);
  EXPECT_FLOAT_EQ(camera.speed(), FreeCamera::kMinSpeed);
}

}  // namespace
}  // namespace ts
