// The chosen environment's own light: the level start makes its sun, ambient light, fog and sky
// the scene's, and the sky after a shower is that place's own.
#include <string>

#include "GameplayFixture.h"
#include "gameplay/GameController.h"
#include "gameplay/PlayerController.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "state/StoredKeys.h"

namespace ts {
namespace {

// City and snow carry a light of their own; the village keeps the level controller's.
constexpr const char* kLevel = R"({"objects": [
  {"name": "World", "components": [{"class": "RenderSettings", "sky": "day", "ambient": [0.5, 0.5, 0.5, 1]}]},
  {"name": "Sun", "components": [{"class": "Light", "color": [1, 0.9, 0.8, 1], "intensity": 1.1}],
   "transform": {"rotation": [50, -30, 0]}},
  {"name": "Env", "children": [
    {"name": "City", "active": false, "components": [{"class": "EnvironmentLighting", "sun": "Sun",
      "sunColor": [0.9, 0.9, 0.9, 1], "sunIntensity": 0.8, "sunAngles": [40, 10, 0],
      "ambient": [0.4, 0.4, 0.45, 1], "fog": true, "fogColor": [0.6, 0.6, 0.6, 1], "sky": "city",
      "players": ["Trains/T0"]}]},
    {"name": "Snow", "active": false, "components": [{"class": "EnvironmentLighting", "sun": "Sun",
      "sunColor": [0.8, 0.9, 1, 1], "sunIntensity": 0.7, "sunAngles": [15, -60, 0],
      "ambient": [0.6, 0.7, 0.8, 1], "fog": false, "fogColor": [0.9, 0.9, 1, 1], "sky": "snow",
      "players": ["Trains/T0"], "viewDistance": 200, "cameras": ["Trains/T0/Far", "Trains/T0/Near"]}]},
    {"name": "Village", "active": false}]},
  {"name": "Trains", "children": [
    {"name": "T0", "components": [{"class": "TrainManager"}, {"class": "PlayerController", "sunnysky": "day"}],
     "children": [{"name": "Far", "components": [{"class": "Camera", "farClipPlane": 300}]},
                  {"name": "Near", "components": [{"class": "Camera", "farClipPlane": 80}]}]}]},
  {"name": "Canvas", "components": [{"class": "GameController", "trainmanager": ["Trains/T0"],
     "directionLight": "Sun", "cityEnv": "Env/City", "SnowEnv": "Env/Snow", "VillageEnv": "Env/Village",
     "snowSky": "snow"}]}
]})";

// Replaces the shipped driving scene with the small one above, so the expected values can be read
// off the text in this file.
class EnvironmentLightingTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    WriteScene("gameplay", kLevel);
  }
  // The mode has to be stored before Start, because the level controller picks the environment
  // from it as the level begins; the frame lets that happen. A test may call this repeatedly to
  // start again in another mode.
  void StartIn(int mode) {
    Prefs::SetInt(keys::ModeNo, mode);
    Start("gameplay");
    Frames(1);
  }
};

TEST_F(EnvironmentLightingTest, TheChosenPlaceLightsTheSceneAndGivesTheDriversItsSky) {
  struct Case {
    int mode;
    glm::vec4 sunColor;
    float intensity;
    // The x angle of the sun's rotation in degrees, the first number of sunAngles.
    float sunHeight;
    glm::vec4 ambient;
    bool fog;
    const char* sky;
  };
  // Rows 1 and 2 repeat the numbers of the City and Snow components. In row 3 the intensity of 1.1
  // and the angle of 50 are the Sun object's own, because nothing in the village replaces them.
  const Case cases[] = {
      {1, {0.9f, 0.9f, 0.9f, 1}, 0.8f, 40, {0.4f, 0.4f, 0.45f, 1}, true, "city"},
      {2, {0.8f, 0.9f, 1, 1}, 0.7f, 15, {0.6f, 0.7f, 0.8f, 1}, false, "snow"},
      // No light of its own: the village's white sun and full ambient light, the scene's sky.
      {3, {1, 1, 1, 1}, 1.1f, 50, {1, 1, 1, 1}, true, "day"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    StartIn(c.mode);
    const Light* sun = Get<Light>("Sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->color, c.sunColor);
    EXPECT_FLOAT_EQ(sun->intensity, c.intensity);
    EXPECT_NEAR(sun->gameObject()->transform()->eulerAngles().x, c.sunHeight, 1e-3);
    EXPECT_EQ(RenderSettings::ambientLight, c.ambient);
    EXPECT_EQ(RenderSettings::fogEnabled, c.fog);
    EXPECT_EQ(RenderSettings::skybox, c.sky);
    // The driver begins with "day" as its clear sky. City and snow must overwrite it, or the end
    // of a shower would bring back the wrong sky; for the village "day" remains right.
    EXPECT_EQ(Get<PlayerController>("Trains/T0")->sunnysky, c.sky) << "the sky once a shower ends";
  }
}

// The snow's viewDistance of 200 acts as an upper limit on each listed camera: Far comes down from
// 300 to 200, while Near stays at 80 because it is already shorter.
TEST_F(EnvironmentLightingTest, TheSnowsShorterViewThickensItsFogButNeverLengthensAView) {
  StartIn(1);
  // The city sets no viewDistance, so the camera keeps the 300 it has in the scene.
  EXPECT_EQ(Get<Camera>("Trains/T0/Far")->farClipPlane, 300) << "the city keeps the views";
  StartIn(2);
  EXPECT_EQ(Get<Camera>("Trains/T0/Far")->farClipPlane, 200);
  EXPECT_EQ(Get<Camera>("Trains/T0/Near")->farClipPlane, 80)
      << "a low-memory phone's view stays short";
}

// Mode 0 selects none of the three places, so the colour, sky and ambient light must still be the
// ones written in the World and Sun objects.
TEST_F(EnvironmentLightingTest, NoEnvironmentChosenLeavesTheScenesOwnLight) {
  StartIn(0);
  EXPECT_EQ(Get<Light>("Sun")->color, glm::vec4(1, 0.9f, 0.8f, 1));
  EXPECT_EQ(RenderSettings::skybox, "day");
  EXPECT_EQ(RenderSettings::ambientLight, glm::vec4(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace
}  // namespace ts
