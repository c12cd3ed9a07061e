/*
 * Checks the matrix that ShadowMap builds from a sun direction and a focus point. It must stay
 * exactly equal for small moves of the focus and change for large ones or for a turned sun. Since
 * the view therefore lags behind the focus, the second test projects points near the limit of
 * reach and requires them to stay within -1..1.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "device/ShadowMap.h"

namespace ts {
namespace {

const glm::vec3 kSun = glm::normalize(glm::vec3(0.3f, -0.8f, 0.5f));

// Where `point` lands in the picture, -1..1 each way when it is in it.
glm::vec2 InPicture(const glm::mat4& lightViewProjection, glm::vec3 point) {
  // Dropping w without a divide relies on it staying 1, as it does under an orthographic
  // projection.
  return glm::vec2(lightViewProjection * glm::vec4(point, 1));
}

TEST(ShadowMapTest, TheViewStaysTheSameWhileTheFocusMovesWithinAStep) {
  const glm::mat4 at = ShadowMap::LightViewProjection(kSun, {0, 0, 0});
  for (glm::vec3 near : {glm::vec3(1, 0, 1), glm::vec3(-1.5f, 0.5f, 0), glm::vec3(0, 0, -2)}) {
    EXPECT_EQ(ShadowMap::LightViewProjection(kSun, near), at) << near.x << " " << near.z;
  }
  for (glm::vec3 far : {glm::vec3(ShadowMap::kStep * 2, 0, 0), glm::vec3(0, 0, -30)}) {
    EXPECT_NE(ShadowMap::LightViewProjection(kSun, far), at) << far.x << " " << far.z;
  }
  const glm::vec3 otherSun = glm::normalize(glm::vec3(0.32f, -0.8f, 0.5f));
  EXPECT_NE(ShadowMap::LightViewProjection(otherSun, {0, 0, 0}), at) << "the sun moved";
}

TEST(ShadowMapTest, TheGroundWithinReachOfTheFocusIsAlwaysInThePicture) {
  // The sun's axes across its view, as the picture lies.
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), kSun));
  const glm::vec3 above = glm::cross(kSun, right);
  // A hair inside the full reach, so rounding can't push an edge point past 1.
  const float reach = ShadowMap::kReach * 0.999f;
  // Small strides over three steps try the focus at many offsets within a step.
  for (float along = 0; along < 3 * ShadowMap::kStep; along += 0.7f) {
    const glm::vec3 focus(along * 0.6f, 0, along);
    const glm::mat4 picture = ShadowMap::LightViewProjection(kSun, focus);
    for (glm::vec3 edge : {right, -right, above, -above}) {
      const glm::vec2 p = InPicture(picture, focus + edge * reach);
      EXPECT_LE(glm::max(std::abs(p.x), std::abs(p.y)), 1.0f) << along;
    }
  }
}

}  // namespace
}  // namespace ts
