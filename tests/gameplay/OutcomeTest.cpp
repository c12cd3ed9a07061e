/*
 * Checks how a level ends and what each ending leaves behind: the countdown, the panels and their
 * texts, the cash, the stored progress, the rating prompt and the reward for a video. A test sets
 * the stored values, starts the level, then calls an ending directly or lets the clock run out,
 * and reads the panels and the store. Two components can end a level here, the level controller
 * and the parking outcome, and both have to stop the same countdown. The store, the links and the
 * time scale are shared state, so tests that run several cases set them afresh where they matter.
 */
#include <functional>
#include <string>

#include "GameplayFixture.h"
#include "gameplay/GameCompleteScript.h"
#include "gameplay/GameController.h"
#include "gameplay/Timemanager.h"
#include "platform/core/Links.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "state/Constants.h"
#include "state/StoredKeys.h"

namespace ts {
namespace {

// The level controller with its three outcome panels, the countdown, and the parking outcome's
// dialogs.
constexpr const char* kOutcomes = R"({"objects": [
  {"name": "Countdown", "components": [{"class": "Timemanager", "TimeText": "Canvas/Clock/Text",
    "TimeObject": "Canvas/Clock"}]},
  {"name": "Parking", "components": [{"class": "GameCompleteScript", "LevelCompDialog": "Dialogs/Done",
    "LevelFailDialog": "Dialogs/Failed", "NextButton": "Dialogs/Next"}]},
  {"name": "Dialogs", "children": [{"name": "Done", "active": false}, {"name": "Failed", "active": false},
    {"name": "Next"}]},
  {"name": "Canvas", "components": [{"class": "GameController", "timeSec": [100, 100, 100, 100, 100, 100,
      100, 100, 100, 100, 100, 100, 100, 100, 100],
    "level_com_pennel": "Canvas/Complete", "game_fail_pennel": "Canvas/Fail",
    "time_over_pennel": "Canvas/TimeOver", "rate_us_pennel": "Canvas/RateUs", "btn2x": "Canvas/Complete/Double",
    "comScore": "Canvas/Complete/Score", "comTime": "Canvas/Complete/Time", "failScore": "Canvas/Fail/Score",
    "failTime": "Canvas/Fail/Time", "timeupScore": "Canvas/TimeOver/Score", "timeupTime": "Canvas/TimeOver/Time",
    "score_Text": "Canvas/Cash", "rewardtxt": "Canvas/Complete/Reward"}],
   "children": [
    {"name": "Clock", "children": [{"name": "Text", "components": [{"class": "Text"}]}]},
    {"name": "Cash", "components": [{"class": "Text"}]},
    {"name": "RateUs", "active": false},
    {"name": "Complete", "active": false, "children": [
      {"name": "Score", "components": [{"class": "Text"}]}, {"name": "Time", "components": [{"class": "Text"}]},
      {"name": "Reward", "components": [{"class": "Text"}]}, {"name": "Double"}]},
    {"name": "Fail", "active": false, "children": [
      {"name": "Score", "components": [{"class": "Text"}]}, {"name": "Time", "components": [{"class": "Text"}]}]},
    {"name": "TimeOver", "active": false, "children": [
      {"name": "Score", "components": [{"class": "Text"}]}, {"name": "Time", "components": [{"class": "Text"}]}]}]}
]})";

class OutcomeTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    WriteScene("gameplay", kOutcomes);
  }
  // Looks the controller up again on each call, because Start throws the previous engine away and
  // a pointer kept from an earlier case would dangle.
  void StartLevel() {
    Start("gameplay");
    Frames(1);
    controller_ = GameController::inst;
    ASSERT_NE(controller_, nullptr);
  }
  std::string TextOf(const std::string& path) {
    // Goes through Canvas and FindChild because Find passes over inactive objects, and the panels
    // start inactive. The path must exist and carry a Text, as nothing here checks for null.
    GameObject* canvas = GameObject::Find("Canvas");
    return canvas->FindChild(path)->GetComponent<Text>()->text;
  }
  bool Shown(const std::string& path) {
    // Reads the object's own flag, so a child can count as shown while the panel around it is
    // hidden.
    return GameObject::Find("Canvas")->FindChild(path)->activeSelf();
  }

  GameController* controller_ = nullptr;
};

// Minutes are not folded into hours, so 7200 s reads "120:00", and a time just below zero reads
// "00:00" with the clock still on screen.
TEST_F(OutcomeTest, CountdownShowsMinutesAndSecondsWithTwoDigitsEach) {
  struct Case {
    float left;  // seconds left after this frame's step
    const char* reads;
  };
  for (const Case c : {Case{65.7f, "01:05"}, Case{59.9f, "00:59"}, Case{7200.0f, "120:00"},
                       Case{-0.1f, "00:00"}}) {
    SCOPED_TRACE(c.reads);
    StartLevel();
    // The frame takes 0.1 s off, so that much is added first: 65.8 becomes 65.7, which is 1 minute
    // and 5 whole seconds.
    Timemanager::instance->time = c.left + 0.1f;
    Frames(1);
    EXPECT_EQ(TextOf("Clock/Text"), c.reads);
    EXPECT_TRUE(Shown("Clock"));
  }
}

// The clock's text is made again only when the seconds shown change, but it is shown every frame:
// a text something else wrote over it is back to the countdown the next frame.
TEST_F(OutcomeTest, CountdownTextFollowsEachSecondAndIsPutBackWhenOverwritten) {
  StartLevel();
  Timemanager::instance->time = 10.75f;  // the fixture's frames are 0.1 s
  Frames(1);
  EXPECT_EQ(TextOf("Clock/Text"), "00:10");
  GameObject::Find("Canvas")->FindChild("Clock/Text")->GetComponent<Text>()->text = "stale";
  Frames(1);
  EXPECT_EQ(TextOf("Clock/Text"), "00:10");
  // Two frames have brought 10.75 down to 10.55; six more bring it to 9.95, the first value whose
  // whole seconds are 9.
  Frames(6);
  EXPECT_EQ(TextOf("Clock/Text"), "00:09");
  // A jump upwards must refresh the text too: 70.5 less one frame is 70.4, shown as "01:10".
  Timemanager::instance->time = 70.5f;
  Frames(1);
  EXPECT_EQ(TextOf("Clock/Text"), "01:10");
}

TEST_F(OutcomeTest, TimeRunningOutEndsTheLevelOnceAndStopsTheCountdown) {
  StartLevel();
  Timemanager::instance->time = 0.2f;
  // One long frame takes 0.2 down to -0.05. The ending comes a frame later, when the countdown
  // finds the time already below zero.
  Frames(1, 0.25f);
  EXPECT_FALSE(Shown("TimeOver")) << "the frame that goes below zero still shows 00:00";
  Frames(1);
  EXPECT_TRUE(Shown("TimeOver"));
  EXPECT_FALSE(Shown("Clock"));
  EXPECT_FALSE(controller_->isEnter);
  EXPECT_FALSE(Timemanager::instance->isTime);
  // Hidden by hand so that a second time-over call would be visible as the panel coming back.
  GameObject::Find("Canvas")->FindChild("TimeOver")->SetActive(false);
  Frames(1);
  EXPECT_FALSE(Shown("TimeOver")) << "the level has ended; nothing calls time over again";
}

// The actions capture the fixture and not the controller, so each reads controller_ when it runs,
// after StartLevel has set it for that case.
TEST_F(OutcomeTest, EveryOutcomeStopsTheCountdownWithTheTimeLeft) {
  struct Case {
    const char* what;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"completion", [this] { controller_->Level_Comp(); }},
      {"failure", [this] { controller_->Level_Fail(); }},
      {"parking completion", [this] { Get<GameCompleteScript>("Parking")->LevelComplete(); }},
      {"parking failure", [this] { Get<GameCompleteScript>("Parking")->LevelFail(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartLevel();
    // One second is left and the 20 frames below last two, so a countdown still running would
    // reach time over.
    Timemanager::instance->time = 1.0f;
    c.end();
    const float left = Timemanager::instance->time;
    // Parking completion sets the time scale to 0. Without this line the clock would stand still
    // for that reason alone and the check would prove nothing.
    Time::SetTimeScale(1);  // a panel button lets the game run on
    Frames(20);
    EXPECT_FALSE(Shown("TimeOver")) << "a level that has ended does not run out of time";
    EXPECT_FLOAT_EQ(Timemanager::instance->time, left);
  }
}

TEST_F(OutcomeTest, FailureShowsTheElapsedTimeWithTwoDigitSecondsAndTheCash) {
  Prefs::SetInt(keys::score, 700);
  StartLevel();
  // The fraction is dropped, so 65.9 s reads "1:05"; unlike the clock, this panel does not pad the
  // minutes. The score line shows the stored cash, not a payment.
  controller_->totalTimePlay = 65.9f;
  controller_->Level_Fail();
  EXPECT_TRUE(Shown("Fail"));
  EXPECT_EQ(TextOf("Fail/Time"), "1:05");
  EXPECT_EQ(TextOf("Fail/Score"), "700");
  controller_->Level_Fail();  // an "over" volume entered again: harmless
  EXPECT_TRUE(Shown("Fail"));
}

// Progress moves up and not down: finishing index 2 lifts 2 to 3 but leaves 9 alone. The last
// level sends the stored level back to 0 and keeps its progress, and a level opened by a video
// changes neither, though it still pays. The rating prompt comes at index 4 unless a like is
// stored.
TEST_F(OutcomeTest, CompletionPaysFiveHundredAndOpensTheNextLevelOfTheMode) {
  struct Case {
    const char* what;
    int levelno, mode, like, progress;
    const char* rewardVideo;
    int levelAfter, progressAfter;
    bool rating;
  };
  const int last = keys::LastLevel();
  const Case cases[] = {
      {"an ordinary level", 2, 1, 0, 2, "false", 3, 3, false},
      {"progress already further", 2, 1, 0, 9, "false", 3, 9, false},
      {"a rating level", 4, 1, 0, 4, "false", 5, 5, true},
      {"a rating level once liked", 4, 1, 1, 4, "false", 5, 5, false},
      {"the last level", last, 2, 0, last, "false", 0, last, false},
      {"opened by a video", 6, 3, 0, 2, "true", 6, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh store for each case, so that cash, likes and progress from the one before cannot
    // leak in.
    Prefs::Use(nullptr);
    Prefs::SetInt(keys::score, 1000);
    Prefs::SetInt(keys::levelno, c.levelno);
    Prefs::SetInt(keys::ModeNo, c.mode);
    Prefs::SetInt(keys::like, c.like);
    Prefs::SetInt(keys::UnlockLevelNo(c.mode), c.progress);
    Prefs::SetString(keys::RewardVideo, c.rewardVideo);
    StartLevel();
    controller_->Level_Comp();
    EXPECT_TRUE(Shown("Complete"));
    // All cases start from 1000 and gain 500, whatever happens to the level number. The cash label
    // shows the new total and the panel just the payment.
    EXPECT_EQ(Prefs::GetInt(keys::score), 1500);
    EXPECT_EQ(TextOf("Cash"), "1500");
    EXPECT_EQ(TextOf("Complete/Score"), "500");
    EXPECT_EQ(Prefs::GetInt(keys::levelno), c.levelAfter);
    EXPECT_EQ(Prefs::GetInt(keys::UnlockLevelNo(c.mode)), c.progressAfter);
    EXPECT_EQ(Shown("RateUs"), c.rating);
  }
}

TEST_F(OutcomeTest, RatingPromptRemembersALikeAndOpensOnlyTheConfiguredStorePage) {
  Links::Configure({{"store", "https://example.org/trackside"}});
  Prefs::SetInt(keys::levelno, 4);
  StartLevel();
  controller_->Level_Comp();
  ASSERT_TRUE(Shown("RateUs"));
  // Putting the prompt off hides it without storing a like, so the key is still absent.
  controller_->Latter_Button();
  EXPECT_FALSE(Shown("RateUs"));
  EXPECT_FALSE(Prefs::HasKey(keys::like));
  controller_->Like_It_Button();
  EXPECT_EQ(Prefs::GetInt(keys::like), 1);
  EXPECT_TRUE(Logged("Links: open https://example.org/trackside"));
  Links::Configure({{"store", "file:///etc/passwd"}});
  // The first opening left a line with the same beginning in the log; without clearing it the
  // check below would fail.
  Log::Clear();
  controller_->Like_It_Button();
  EXPECT_FALSE(Logged("Links: open"));
  // The links are shared by the whole process, so they are emptied again for later tests.
  Links::Configure({});
}

TEST_F(OutcomeTest, DoubleRewardPaysOnlyForACompletedVideo) {
  Prefs::SetInt(keys::score, 0);
  StartLevel();
  controller_->Level_Comp();
  controller_->TwoxBtn();
  EXPECT_TRUE(Toast::IsShowing("ADS NOT AVAILABLE")) << "no video ready";
  // The value is stored by the press itself, even though no video could be played.
  EXPECT_EQ(Prefs::GetInt(keys::rewardvideo), 2);
  // Stands in for the advert's closing call. An unfinished video leaves the 500 from completion as
  // it was and keeps the button; a finished one adds another 500, shows 1000 on the panel and
  // hides the button.
  controller_->CompleteMethod(false, "Test");
  EXPECT_EQ(Prefs::GetInt(keys::score), 500);
  EXPECT_TRUE(Shown("Complete/Double"));
  controller_->CompleteMethod(true, "Test");
  EXPECT_EQ(Prefs::GetInt(keys::score), 1000);
  EXPECT_EQ(TextOf("Complete/Score"), "1000");
  EXPECT_FALSE(Shown("Complete/Double"));
  EXPECT_TRUE(Logged("Closed rewarded from: Test -> Completed True"));
  EXPECT_TRUE(Logged("Closed rewarded from: Test -> Completed False"));
}

// The payment is random, so the test checks its bounds, 1600 to 2099. Level 3 moves on to 4 and
// records 4 as reached; level 10 goes back to 1 and writes no record for it.
TEST_F(OutcomeTest, ParkingCompletionPaysRandomCashAndTheFirstOutcomeWins) {
  struct Case {
    int levelno;
    int levelAfter;
    bool recordWritten;
  };
  for (const Case c : {Case{3, 4, true}, Case{10, 1, false}}) {
    SCOPED_TRACE(c.levelno);
    Prefs::Use(nullptr);
    Prefs::SetInt(keys::levelno, c.levelno);
    Prefs::SetInt(keys::ModeNo, 1);
    StartLevel();
    auto* parking = Get<GameCompleteScript>("Parking");
    parking->LevelComplete();
    // Kept so that the failure call below can be shown to leave the cash alone. This is a
    // different key from the score that the level controller pays into.
    const int cash = Prefs::GetInt(keys::cash);
    EXPECT_GE(cash, 1600);
    EXPECT_LE(cash, 2099);
    EXPECT_EQ(Prefs::GetInt(keys::levelno), c.levelAfter);
    EXPECT_EQ(Prefs::HasKey(keys::ModeLevelReached(1, c.levelAfter)), c.recordWritten);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Constants::LevelOver);
    EXPECT_EQ(Prefs::GetInt(keys::rateuscounter), 1);
    // The level is already over, so this call must neither open the failure dialog nor change the
    // cash.
    parking->LevelFail();
    EXPECT_FALSE(GameObject::Find("Dialogs")->FindChild("Failed")->activeSelf());
    EXPECT_EQ(Prefs::GetInt(keys::cash), cash);
  }
}

}  // namespace
}  // namespace ts
