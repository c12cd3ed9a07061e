// The sun the window lights the scene with, kept from the lights' enable and disable.
#include "SceneFixture.h"
#include "platform/render/Light.h"

namespace ts {
namespace {

// Loads a small scene and checks which light Light::sun() names as lights and their objects are
// switched off and on. LightOn looks a light up by path in the active scene; the path must lead to
// an object, as the result is used at once.
class LightTest : public SceneFixture {
 protected:
  Light* LightOn(const std::string& path) {
    return engine_->scenes().activeScene()->FindPath(path)->GetComponent<Light>();
  }
};

TEST_F(LightTest, TheSunIsTheFirstEnabledDirectionalLightOnAnActiveObject) {
  ASSERT_TRUE(Load(R"(
    {"name": "Lamp", "components": [{"class": "Light", "type": 1}]},
    {"name": "Rig", "children": [{"name": "Sun", "components": [{"class": "Light"}]}]},
    {"name": "Moon", "components": [{"class": "Light"}]})"));
  Light* sun = LightOn("Rig/Sun");
  Light* moon = LightOn("Moon");
  EXPECT_EQ(Light::sun(), sun) << "a point light is no sun; the first in scene order is";
  sun->SetEnabled(false);
  EXPECT_EQ(Light::sun(), moon);
  sun->SetEnabled(true);
  EXPECT_EQ(Light::sun(), sun);
  // Sun's own component stays enabled here; its parent going inactive is enough to pass the role
  // to Moon.
  engine_->scenes().activeScene()->FindPath("Rig")->SetActive(false);
  EXPECT_EQ(Light::sun(), moon) << "nor one on an inactive object";
  moon->SetEnabled(false);
  EXPECT_EQ(Light::sun(), nullptr);
}

}  // namespace
}  // namespace ts
