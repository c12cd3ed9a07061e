#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "passengers/ParkingAnimScript.h"
#include "passengers/RotateCoin.h"
#include "passengers/rotateTyres.h"
#include "passengers/rotation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

class DecorTest : public EngineFixture {
 protected:
  void SetUp() override { StartEngine(); }
  GameObject* Object(const std::string& name) {
    return engine_->scenes().persistentScene()->CreateObject(name);
  }
};

// Which of the guide's three lights is dark, as a string of lit ('o') and dark ('.') lights.
std::string Lights(const GameObject* guide) {
  std::string shown;
  for (int i = 0; i < 3; ++i) shown += guide->child(i)->activeSelf() ? 'o' : '.';
  return shown;
}

TEST_F(DecorTest, ParkingGuideRunsItsDarkLightThereAndBackEveryTwoSeconds) {
  GameObject* guide = Object("Guide");
  for (int i = 0; i < 3; ++i) engine_->scenes().persistentScene()->CreateObject("Light", guide);
  guide->AddComponent<ParkingAnimScript>();
  // Sampled before any frame runs, so the first light must already go dark when the script is
  // added.
  std::string seen = Lights(guide);
  for (int i = 0; i < 8; ++i) {
    // Two frames of 0.25 s put the samples 0.5 s apart. The dark light goes left, middle, right,
    // middle, so the pattern repeats after four samples, and eight samples cover two rounds.
    Frames(2, 0.25f);
    seen += " " + Lights(guide);
  }
  EXPECT_EQ(seen, ".oo o.o oo. o.o .oo o.o oo. o.o .oo");
}

TEST_F(DecorTest, SpinnersTurnAboutTheirOwnAxesAtTheirRates) {
  struct Case {
    const char* what;
    float timeScale;
    float step;
    int frames;
    glm::vec3 coin, tyres, spinner;  // degrees turned in all
  };
  const Case cases[] = {
      // Coins and tyres turn their rates for every frame at 60 fps: 12 such frames in 0.2 s.
      {"at 50 fps", 1, 0.02f, 10, {0, 0, 36}, {600, 0, 0}, {0, 0, -20}},
      {"at 100 fps: the same turn in the same time",
       1,
       0.01f,
       20,
       {0, 0, 36},
       {600, 0, 0},
       {0, 0, -20}},
      {"at 10 fps", 1, 0.1f, 2, {0, 0, 36}, {600, 0, 0}, {0, 0, -20}},
      {"paused: only the tyres turn", 0, 0.02f, 10, {0, 0, 0}, {600, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Time::SetTimeScale(c.timeScale);
    GameObject* coin = Object("Coin");
    coin->AddComponent<RotateCoin>()->rotationvalue = 3;
    GameObject* tyre = Object("Tyre");
    tyre->AddComponent<rotateTyres>();
    GameObject* spinner = Object("Spinner");
    spinner->AddComponent<rotation>();
    // Tilted, so a turn about the world axis instead of the own one would show.
    for (GameObject* o : {coin, tyre, spinner}) o->transform()->SetEulerAngles({0, 90, 0});
    const glm::quat tilt = coin->transform()->rotation();
    Frames(c.frames, c.step);
    const struct {
      GameObject* object;
      glm::vec3 turned;
    } expected[] = {{coin, c.coin}, {tyre, c.tyres}, {spinner, c.spinner}};
    for (const auto& e : expected) {
      SCOPED_TRACE(e.object->name());
      const glm::quat want = tilt * QuatFromEuler(e.turned);
      EXPECT_NEAR(std::abs(glm::dot(e.object->transform()->rotation(), want)), 1.0f, 1e-4f);
    }
  }
}

// The tyres keep their frame's turn between frames: a new speed must still take effect at once.
TEST_F(DecorTest, TyresTurnAtANewSpeedFromTheFrameItIsSet) {
  GameObject* tyre = Object("Tyre");
  auto* tyres = tyre->AddComponent<rotateTyres>();
  const struct {
    float speed;
    int frames;
    float degreesInAll;
  } steps[] = {{50, 4, 200}, {10, 3, 230}, {0, 2, 230}, {-30, 1, 200}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.speed);
    tyres->speed = step.speed;
    Frames(step.frames, 1.0f / 60.0f);
    const glm::quat want = QuatFromEuler({step.degreesInAll, 0, 0});
    EXPECT_NEAR(std::abs(glm::dot(tyre->transform()->rotation(), want)), 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace ts
