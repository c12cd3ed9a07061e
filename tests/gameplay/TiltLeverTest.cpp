// Tilt driving on the speed lever: the rest angle, the dead zone, the sensitivity, and a finger on
// the lever winning over the tilt.
#include <string>

#include "GameplayFixture.h"
#include "gameplay/TiltLever.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Input.h"
#include "platform/ui/Slider.h"

namespace ts {
namespace {

constexpr const char* kScene = R"json({"objects": [
  {"name": "Lever", "components": [{"class": "RectTransform"},
     {"class": "Slider", "minValue": 0, "maxValue": 12, "direction": "vertical"},
     {"class": "TiltLever", "lever": "Lever"}]}
]})json";

class TiltLeverTest : public GameplayFixture {
 protected:
  // A level started with the device held at `rest` degrees and "tiltsens" at `sensitivity`.
  Slider* StartLevel(float sensitivity, float rest = 40) {
    WriteScene("gameplay", kScene);
    Prefs::SetFloat("tiltsens", sensitivity);
    Start("gameplay");
    Input::SetTilt(rest);
    Frames(1);
    return Get<Slider>("Lever");
  }
};

TEST_F(TiltLeverTest, TiltingForwardAndBackMovesTheLeverPastTheDeadZoneOnly) {
  const struct {
    const char* what;
    float sensitivity, tilt;
    bool moves;
  } cases[] = {
      {"held still, a little off its rest angle", 1, 44, false},
      {"tilted forward", 1, 70, true},
      {"tilted forward, sensitivity 0", 0, 70, false},
      {"tilted back", 1, 10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Slider* lever = StartLevel(c.sensitivity);
    ASSERT_NE(lever, nullptr);
    lever->SetValue(6);
    Input::SetTilt(c.tilt);
    Frames(5);  // half a second
    if (!c.moves) {
      EXPECT_EQ(lever->value(), 6);
    } else if (c.tilt > 40) {
      EXPECT_GT(lever->value(), 8);
    } else {
      EXPECT_LT(lever->value(), 4);
    }
  }
}

TEST_F(TiltLeverTest, TheSensitivityScalesHowFastTheLeverMoves) {
  float moved[2];
  for (int i = 0; i < 2; ++i) {
    Slider* lever = StartLevel(i == 0 ? 0.5f : 1.0f);
    Input::SetTilt(50);
    Frames(3);
    moved[i] = lever->value();
  }
  EXPECT_GT(moved[0], 0);
  EXPECT_NEAR(moved[1], 2 * moved[0], 1e-3);
}

TEST_F(TiltLeverTest, AFingerOnTheLeverWinsOverTheTilt) {
  Slider* lever = StartLevel(2);
  lever->SetValue(3);
  lever->PointerDown();
  ASSERT_TRUE(lever->held());
  Input::SetTilt(80);
  Frames(10);
  EXPECT_EQ(lever->value(), 3);
  lever->PointerUp();
  Frames(2);
  EXPECT_GT(lever->value(), 3) << "the tilt goes on from where the finger left the lever";
}

}  // namespace
}  // namespace ts
