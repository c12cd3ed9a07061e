/*
 * Plays the level selection screen against different stored progress, and ends with a table test
 * of StoredInt on its own. Open starts the scene on whatever the test has put in Prefs, so values
 * must be stored before it is called. The tests then call the button methods directly and compare
 * the lock objects, the panels and the store. Opening again builds a new engine but keeps the
 * store, which is how a test tells what lasts from what belongs to one visit.
 */
#include <string>

#include "FrontendFixture.h"
#include "frontend/LevelSelection.h"
#include "frontend/SceneLoader.h"
#include "frontend/StoredValue.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "state/StoredKeys.h"

namespace ts {
namespace {

class LevelSelectionTest : public FrontendFixture {
 protected:
  // Start replaces the engine, so screen_ is looked up again here; a pointer taken from the screen
  // before a second Open must not be used after it.
  void Open(const std::function<void()>& before = {}) {
    Start("Levelselection", before);
    screen_ = Get<LevelSelection>("Canvas");
    ASSERT_NE(screen_, nullptr);
  }
  // Counts locks whose own flag is off. Using Shown here would be wrong: a lock under a hidden
  // parent is not active in the hierarchy and would count as an open level.
  int OpenLevels() const {
    int open = 0;
    for (GameObject* lock : screen_->levelLock) open += !lock->activeSelf();
    return open;
  }
  // The mark is found by position, as the first child of the lock's parent, so the order of the
  // children in the scene data matters.
  static GameObject* Mark(GameObject* lock) { return lock->parent()->child(0); }
  LevelSelection* screen_ = nullptr;
};

TEST_F(LevelSelectionTest, StoredProgressOpensLevelsOfTheChosenModeOnly) {
  const int last = keys::LastLevel();
  const struct {
    int mode;
    int city, snow, village;
    // Progress p opens p + 1 levels, read from the chosen mode's key alone: mode 2 with snow at 3
    // opens 4 although the city is full, and mode 1 with the city at 0 opens 1 although the other
    // two are full.
    int open;
  } cases[] = {
      {1, last, 0, 0, last + 1}, {2, last, 3, 0, 4}, {3, 2, 9, 6, 7}, {1, 0, last, last, 1}};
  for (const auto& c : cases) {
    Prefs::Use(nullptr);
    Prefs::SetInt("ModeNo", c.mode);
    Prefs::SetInt("unlocklevelno1", c.city);
    Prefs::SetInt("unlocklevelno2", c.snow);
    Prefs::SetInt("unlocklevelno3", c.village);
    Open();
    EXPECT_EQ(OpenLevels(), c.open) << "mode " << c.mode;
  }
}

TEST_F(LevelSelectionTest, MissingProgressIsCreatedAsZero) {
  Prefs::SetInt("ModeNo", 2);
  Open();
  EXPECT_EQ(OpenLevels(), 1);
  for (const char* key : {"unlocklevelno1", "unlocklevelno2", "unlocklevelno3"}) {
    // The key is checked as well as the value, so that the zero has to be really stored and not
    // just read as a default.
    EXPECT_TRUE(Prefs::HasKey(key)) << key;
    EXPECT_EQ(Prefs::GetInt(key), 0) << key;
  }
  EXPECT_TRUE(AdService::bannerShown());
}

// Bad stored values: never a level that does not exist, never a crash, nothing else lost.
TEST_F(LevelSelectionTest, BadStoredValuesAreClampedAndLoggedOnce) {
  const std::string levels = "0.." + std::to_string(keys::LastLevel());
  const struct {
    const char* key;
    int value;
    int mode;  // "ModeNo" stored beside it
    // Progress of 999 counts as the last level and opens them all, while -3 counts as 0 and opens
    // one. With a bad mode no progress is stored, so one level is open there too.
    int open;
    std::string logged;
  } cases[] = {
      {"unlocklevelno1", 999, 1, keys::LevelCount(),
       "\"unlocklevelno1\" = 999 is outside " + levels},
      {"unlocklevelno1", -3, 1, 1, "\"unlocklevelno1\" = -3 is outside " + levels},
      {"ModeNo", 0, 0, 1, "\"ModeNo\" = 0 is outside 1..3"},
      {"ModeNo", 7, 7, 1, "\"ModeNo\" = 7 is outside 1..3"},
  };
  for (const auto& c : cases) {
    Prefs::Use(nullptr);
    Prefs::SetInt("score", 4321);
    Prefs::SetInt("ModeNo", c.mode);
    // Written after the mode on purpose: the progress rows keep their mode of 1, and the "ModeNo"
    // rows just store the same number twice.
    Prefs::SetInt(c.key, c.value);
    Open();
    // Turning a page forth and back gives the screen more chances to report the bad value; the
    // count below must still be 1.
    screen_->NextButton();
    screen_->prevButton();
    EXPECT_EQ(OpenLevels(), c.open) << c.key << " " << c.value;
    EXPECT_EQ(LinesWith(c.logged), 1) << c.key << " " << c.value;
    EXPECT_EQ(Prefs::GetInt(c.key), c.value) << "the stored value is left as it was";
    EXPECT_EQ(Prefs::GetInt("score"), 4321);
  }
}

TEST_F(LevelSelectionTest, AFractionOrTextWhereAWholeNumberBelongsDoesNoHarm) {
  Prefs::SetInt("ModeNo", 1);
  Prefs::SetFloat("unlocklevelno1", 4.7f);
  Prefs::SetString("score", "lots");
  Open();
  // 4.7 is read as 4, which opens levels 0 to 4, five in all. The fraction itself must stay in the
  // store, as the last check shows.
  EXPECT_EQ(OpenLevels(), 5);
  EXPECT_EQ(screen_->totalCash->text, "0");
  EXPECT_EQ(LinesWith("\"unlocklevelno1\" holds a fraction"), 1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("unlocklevelno1"), 4.7f);
}

TEST_F(LevelSelectionTest, UnlockLevelNoPastTheLastButOneIsStoredAsTheLast) {
  const int last = keys::LastLevel();
  for (int stored : {last - 1, last, 40}) {
    Prefs::SetInt("unlocklevelno", stored);
    Open();
    // The boundary lies between last - 1, which is kept, and last; anything above last - 1 comes
    // back as last.
    EXPECT_EQ(Prefs::GetInt("unlocklevelno"), stored > last - 1 ? last : stored);
  }
}

TEST_F(LevelSelectionTest, ChoosingALevelMarksOnlyItAndShowsTheLoadingPanel) {
  Prefs::SetInt("ModeNo", 1);
  Prefs::SetInt("unlocklevelno1", keys::LastLevel());
  Open();
  screen_->LevelSelect(3);
  // The second choice must take the mark away from level 3. Levels count from 0, so the mark
  // belongs to levelLock[6].
  screen_->LevelSelect(6);
  ASSERT_EQ(screen_->levelLock.size(), static_cast<size_t>(keys::LevelCount()));
  for (int k = 0; k < keys::LevelCount(); ++k) {
    EXPECT_EQ(Mark(screen_->levelLock[k])->activeSelf(), k == 6) << k;
  }
  EXPECT_EQ(Prefs::GetInt("levelno"), 6);
  EXPECT_TRUE(Shown(screen_->loading));
  EXPECT_NE(screen_->loading->GetComponent<SceneLoader>(), nullptr);
}

TEST_F(LevelSelectionTest, PageTurnsStopAtTheFirstAndTheLastPage) {
  Open();
  const int steps[] = {-1, +1, +1, +1, -1, -1, -1};
  // The page expected after each step. The first -1 stays on page 0, the third +1 stays on page 2,
  // and the last -1 stays on page 0 again.
  const int pages[] = {0, 1, 2, 2, 1, 0, 0};
  for (int s = 0; s < 7; ++s) {
    if (steps[s] > 0) {
      screen_->NextButton();
    } else {
      screen_->prevButton();
    }
    EXPECT_EQ(screen_->i, pages[s]) << s;
    for (int p = 0; p < 3; ++p) EXPECT_EQ(screen_->levels[p]->activeSelf(), p == pages[s]) << s;
  }
}

TEST_F(LevelSelectionTest, TheLockNoticeOpensAndCloses) {
  Open();
  screen_->LockButton();
  EXPECT_TRUE(Shown(screen_->lockDialog));
  screen_->Ok();
  EXPECT_FALSE(Shown(screen_->lockDialog));
}

TEST_F(LevelSelectionTest, ALockedLevelsVideoNeedsAReadyAdvert) {
  Open();
  screen_->LevelWtachVideo_Button(4);
  EXPECT_TRUE(Toast::IsShowing("AD NOT AVAILABLE!"));
  // The request and its level are recorded even though no video ran, so "RewardVideo" is the value
  // that tells whether a reward was earned.
  EXPECT_EQ(Prefs::GetInt("watchvideo"), 2);
  EXPECT_EQ(screen_->watchvedioBtn_int, 4);
  EXPECT_NE(Prefs::GetString("RewardVideo"), "true");
}

TEST_F(LevelSelectionTest, ACompletedLevelVideoOpensThatLevelForThisVisit) {
  Open([] { AdService::SetRewardedReady(true); });
  WaitForAdverts();
  screen_->LevelWtachVideo_Button(4);
  WatchAdvert();
  EXPECT_EQ(Prefs::GetString("RewardVideo"), "true");
  EXPECT_FALSE(screen_->WatchVideo_levelBtn[4]->activeSelf());
  EXPECT_FALSE(screen_->levelLock[4]->activeSelf());
  EXPECT_EQ(Prefs::GetInt("unlocklevelno1"), 0) << "progress is not raised";
  // The store is kept across this second Open and progress is still 0, so the lock has to come
  // back.
  Open();
  EXPECT_TRUE(screen_->levelLock[4]->activeSelf());
}

TEST_F(LevelSelectionTest, BackReturnsToTheModePanelOfTrainSelection) {
  Open();
  screen_->BackButton();
  // The scene changes during a frame, not inside BackButton, so one must run before the name is
  // read.
  Frames(1);
  EXPECT_EQ(Prefs::GetInt("ModeOn"), 1);
  EXPECT_EQ(SceneName(), "Trainselection");
}

using StoredValueTest = EngineFixture;

TEST_F(StoredValueTest, ReadsWholeNumbersWithinTheirRange) {
  Prefs::Use(nullptr);
  const struct {
    const char* type;
    const char* value;
    // The range is 0 to 7 and the fallback 2, so a clamp cannot be mistaken for the fallback: 99
    // gives 7 and -40.5 gives 0, while a missing key, text and NaN give 2. A fraction in range
    // loses its decimals, so 6.9 gives 6.
    int read;
  } cases[] = {{"missing", "", 2},  {"int", "5", 5},       {"int", "99", 7},   {"int", "-1", 0},
               {"float", "6.9", 6}, {"float", "-40.5", 0}, {"string", "x", 2}, {"float", "nan", 2}};
  for (const auto& c : cases) {
    Prefs::Use(nullptr);
    const std::string type = c.type;
    if (type == "int") Prefs::SetInt("vehicle", std::stoi(c.value));
    if (type == "float") Prefs::SetFloat("vehicle", std::stof(c.value));
    if (type == "string") Prefs::SetString("vehicle", c.value);
    EXPECT_EQ(StoredInt("vehicle", 0, 7, 2), c.read) << c.type << " " << c.value;
  }
  Prefs::Use(nullptr);
}

}  // namespace
}  // namespace ts
