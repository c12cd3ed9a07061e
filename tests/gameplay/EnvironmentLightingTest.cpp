// The chosen environment's own look: the level start makes its fog and sky the scene's and grades
// the light the level set into its own, and the sky after a shower is that place's own.
#include <string>

#include "GameplayFixture.h"
#include "gameplay/EnvironmentLighting.h"
#include "gameplay/GameController.h"
#include "gameplay/PlayerController.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrade.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "state/StoredKeys.h"

namespace ts {
namespace {

// Each place carries a light of its own; the level controller's village set-up whitens the sun and
// fills the ambient light first.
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
      "players": ["Trains/T0"], "viewDistance": 200}]},
    {"name": "Village", "active": false, "components": [{"class": "EnvironmentLighting", "sun": "Sun",
      "sunColor": [1, 0.9, 0.7, 1], "sunIntensity": 1.1, "sunAngles": [58, 25, 0],
      "ambient": [0.56, 0.53, 0.46, 1], "fog": true, "fogColor": [0.86, 0.85, 0.76, 1], "sky": "village",
      "players": ["Trains/T0"]}]}]},
  {"name": "Trains", "children": [
    {"name": "T0", "components": [{"class": "TrainManager"}, {"class": "PlayerController", "sunnysky": "day"}],
     "children": [{"name": "Far", "components": [{"class": "Camera", "farClipPlane": 300}]},
                  {"name": "Near", "components": [{"class": "Camera", "farClipPlane": 80}]}]}]},
  {"name": "Canvas", "components": [{"class": "GameController", "trainmanager": ["Trains/T0"],
     "directionLight": "Sun", "cityEnv": "Env/City", "SnowEnv": "Env/Snow", "VillageEnv": "Env/Village",
     "snowSky": "snow"}]}
]})";

class EnvironmentLightingTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    WriteScene("gameplay", kLevel);
  }
  void StartIn(int mode) {
    Prefs::SetInt(keys::ModeNo, mode);
    Start("gameplay");
    Frames(3);
  }
};

void ExpectNear(glm::vec4 seen, glm::vec4 wanted, const char* what) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], wanted[c], 1e-5f) << what << ", channel " << c;
}

// The light, the render settings and the cameras keep what the level set in them (the village's
// white sun and full ambient light, the cameras' far clips); the place's look reaches the picture
// through the grade the window draws with.
TEST_F(EnvironmentLightingTest, ThePlacesLookIsAGradeOverTheLightTheLevelSetWhichKeepsItsValues) {
  struct Case {
    int mode;
    glm::vec4 sunColor;  // in the light itself
    glm::vec4 ambient;   // in the render settings
    glm::vec4 shownSun;  // colour times intensity, as the window lights with it
    glm::vec4 shownAmbient;
    float sunHeight;
    bool fog;
    const char* sky;
    float viewDistance;
  };
  const Case cases[] = {
      {1,
       {1, 0.9f, 0.8f, 1},
       {0.5f, 0.5f, 0.5f, 1},
       glm::vec4(0.9f, 0.9f, 0.9f, 1) * 0.8f,
       {0.4f, 0.4f, 0.45f, 1},
       40,
       true,
       "city",
       0},
      {2,
       {1, 0.9f, 0.8f, 1},
       {0.5f, 0.5f, 0.5f, 1},
       glm::vec4(0.8f, 0.9f, 1, 1) * 0.7f,
       {0.6f, 0.7f, 0.8f, 1},
       15,
       false,
       "snow",
       200},
      {3,
       {1, 1, 1, 1},
       {1, 1, 1, 1},
       glm::vec4(1, 0.9f, 0.7f, 1) * 1.1f,
       {0.56f, 0.53f, 0.46f, 1},
       58,
       true,
       "village",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    StartIn(c.mode);
    const Light* sun = Get<Light>("Sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->color, c.sunColor);
    EXPECT_FLOAT_EQ(sun->intensity, 1.1f);
    EXPECT_EQ(RenderSettings::ambientLight, c.ambient);
    EXPECT_EQ(Get<Camera>("Trains/T0/Far")->farClipPlane, 300) << "a high-memory phone's view";
    EXPECT_EQ(Get<Camera>("Trains/T0/Near")->farClipPlane, 80);
    ExpectNear(sun->color * ColorGrade::sunTint * sun->intensity * ColorGrade::sunScale, c.shownSun,
               "the sun shown");
    ExpectNear(RenderSettings::ambientLight * ColorGrade::ambientTint, c.shownAmbient,
               "the ambient light shown");
    EXPECT_FLOAT_EQ(ColorGrade::viewDistance, c.viewDistance);
    EXPECT_NEAR(sun->gameObject()->transform()->eulerAngles().x, c.sunHeight, 1e-3);
    EXPECT_EQ(RenderSettings::fogEnabled, c.fog);
    EXPECT_EQ(RenderSettings::skybox, c.sky);
    EXPECT_EQ(Get<PlayerController>("Trains/T0")->sunnysky, c.sky) << "the sky once a shower ends";
  }
}

TEST_F(EnvironmentLightingTest, NoEnvironmentChosenLeavesTheScenesOwnLightUngraded) {
  StartIn(0);
  EXPECT_EQ(Get<Light>("Sun")->color, glm::vec4(1, 0.9f, 0.8f, 1));
  EXPECT_EQ(RenderSettings::skybox, "day");
  EXPECT_EQ(RenderSettings::ambientLight, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(ColorGrade::sunTint, glm::vec4(1));
  EXPECT_EQ(ColorGrade::ambientTint, glm::vec4(1));
  EXPECT_EQ(ColorGrade::viewDistance, 0);
}

// The grade goes with its place: switched off, or its scene dropped, it leaves the picture neutral;
// but a place left while another's grade is in force leaves that one alone.
TEST_F(EnvironmentLightingTest, TheGradeGoesWithItsPlaceAndOnlyWithIt) {
  StartIn(2);
  const GameController* level = Get<GameController>("Canvas");
  ASSERT_NE(level, nullptr);
  level->SnowEnv->SetActive(false);
  EXPECT_EQ(ColorGrade::viewDistance, 0);
  EXPECT_EQ(ColorGrade::sunTint, glm::vec4(1));
  level->SnowEnv->SetActive(true);
  level->SnowEnv->GetComponent<EnvironmentLighting>()->Apply();
  level->cityEnv->SetActive(true);
  level->cityEnv->SetActive(false);
  EXPECT_EQ(ColorGrade::viewDistance, 200) << "the city never graded, so its leaving keeps snow's";
  engine_.reset();
  EXPECT_EQ(ColorGrade::viewDistance, 0) << "gone with its scene";
}

}  // namespace
}  // namespace ts
