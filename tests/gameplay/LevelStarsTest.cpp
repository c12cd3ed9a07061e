#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "gameplay/GameController.h"
#include "gameplay/LevelStars.h"
#include "gameplay/Timemanager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "state/StoredKeys.h"

namespace ts {
namespace {

// A level controller with its countdown and a completion panel that carries the stars, whose
// thresholds on level index 0 are 60 s left for three and 30 s for two.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Countdown", "components": [{"class": "Timemanager"}]},
  {"name": "Canvas", "components": [{"class": "GameController", "timeSec": [100, 100, 100, 100, 100,
      100, 100, 100, 100, 100, 100, 100, 100, 100, 100], "level_com_pennel": "Canvas/Complete"}],
   "children": [
    {"name": "Complete", "active": false, "children": [
      {"name": "Star0", "active": false}, {"name": "Star1", "active": false}, {"name": "Star2", "active": false},
      {"name": "Best", "components": [{"class": "Text"}]},
      {"name": "Celebration", "components": [{"class": "LevelStars",
        "threeStarsLeft": [60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60],
        "twoStarsLeft": [30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30],
        "stars": ["Canvas/Complete/Star0", "Canvas/Complete/Star1", "Canvas/Complete/Star2"],
        "bestText": "Canvas/Complete/Best"}]}]}]}
]})";

class LevelStarsTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    WriteScene("gameplay", kLevel);
  }
  // Plays level index 0 of `mode` until `played` seconds have gone, with `left` on the clock,
  // then completes it; the stars it earned.
  int Complete(int mode, float played, float left) {
    Prefs::SetInt(keys::ModeNo, mode);
    Prefs::SetInt(keys::levelno, 0);
    Start("gameplay");
    Frames(1);
    GameController::inst->totalTimePlay = played;
    Timemanager::instance->time = left;
    GameController::inst->Level_Comp();
    return GameObject::Find("Canvas")
        ->FindChild("Complete/Celebration")
        ->GetComponent<LevelStars>()
        ->earned;
  }
  std::string Best() {
    return GameObject::Find("Canvas")->FindChild("Complete/Best")->GetComponent<Text>()->text;
  }
};

TEST_F(LevelStarsTest, StarsComeFromTheTimeLeftAtEachThreshold) {
  struct Case {
    float left;
    int stars;
  };
  const std::vector<Case> cases = {{100, 3},   {60, 3}, {59.9f, 2}, {30, 2},
                                   {29.9f, 1}, {0, 1},  {-0.1f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    EXPECT_EQ(Complete(keys::kModeCity, 50, c.left), c.stars);
  }
}

TEST_F(LevelStarsTest, TheRecordKeepsTheMostStarsAndTheQuickestTimePerEnvironment) {
  EXPECT_EQ(Complete(keys::kModeSnow, 65.7f, 35), 2);
  EXPECT_EQ(Prefs::GetInt(keys::ModeStars(2, 0)), 2);
  EXPECT_EQ(Prefs::GetInt(keys::ModeBestTime(2, 0)), 65);
  EXPECT_EQ(Best(), "NEW BEST 1:05");
  // Slower and with fewer stars: the record stands.
  EXPECT_EQ(Complete(keys::kModeSnow, 80, 10), 1);
  EXPECT_EQ(Prefs::GetInt(keys::ModeStars(2, 0)), 2);
  EXPECT_EQ(Prefs::GetInt(keys::ModeBestTime(2, 0)), 65);
  EXPECT_EQ(Best(), "BEST 1:05");
  // More stars, yet slower: each part of the record takes its own best.
  EXPECT_EQ(Complete(keys::kModeSnow, 70, 75), 3);
  EXPECT_EQ(Prefs::GetInt(keys::ModeStars(2, 0)), 3);
  EXPECT_EQ(Prefs::GetInt(keys::ModeBestTime(2, 0)), 65);
  // The other environments keep their own, and one out of range keeps none.
  EXPECT_FALSE(Prefs::HasKey(keys::ModeStars(1, 0)));
  EXPECT_EQ(Complete(0, 20, 90), 3);
  for (int mode : {0, 1, 3}) EXPECT_FALSE(Prefs::HasKey(keys::ModeStars(mode, 0))) << mode;
}

}  // namespace
}  // namespace ts
