/*
 * Plays the screen that holds both the train panel and the mode panel: browsing, buying, unlocking
 * by video and picking a mode. A test stores its values, calls Open, then calls the button methods
 * directly, steps time and compares the store with what is on screen. The "vehicle" key follows
 * the train being shown, owned or not, while "vehicle<n>lock" at 1 means that train n is owned.
 * Swapping trains takes about a second, so each press while browsing is followed by a wait.
 */
#include <string>

#include "FrontendFixture.h"
#include "frontend/trainselection.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ts {
namespace {

class TrainSelectionTest : public FrontendFixture {
 protected:
  // Start keeps the store but builds a new engine, so values stored earlier are seen by the screen
  // and screen_ has to be fetched again.
  void Open(const std::function<void()>& before = {}) {
    Start("Trainselection", before);
    screen_ = Get<trainselection>("Canvas");
    ASSERT_NE(screen_, nullptr);
  }
  // Browses to `train` and lets each swap finish.
  void BrowseTo(int train) {
    // Goes forward only; if the screen is already at or past `train` nothing happens. `train` must
    // be one that exists, since the loop ends only when the count reaches it.
    while (screen_->vehicleCount < train) {
      screen_->NextBtn();
      Seconds(1.1);
    }
  }
  // The rewarded units fill from the start, and each video closes before the next one loads.
  void WatchTrainVideo() {
    WaitForAdverts();
    screen_->Rewardedvideovehicle();
    // Returns once the advert has closed and its handler has run, so the caller can read the
    // counter and the store straight away.
    WatchAdvert();
  }
  trainselection* screen_ = nullptr;
};

TEST_F(TrainSelectionTest, OpeningResetsTheChoiceAndOwnsTheFirstTrain) {
  Prefs::SetInt("vehicle", 5);
  Prefs::SetInt("toMode", 1);
  Open();
  EXPECT_EQ(Prefs::GetInt("vehicle"), 0);
  EXPECT_EQ(Prefs::GetInt("vehicle0lock"), 1);
  // The request is used up by one opening: 1 brings up the modes and is put back to 0, so it does
  // not act again on the next visit.
  EXPECT_EQ(Prefs::GetInt("toMode"), 0);
  EXPECT_TRUE(Shown(screen_->modeSelection)) << "toMode 1 opens on the modes";
  EXPECT_TRUE(screen_->selectBtn->activeSelf());
  EXPECT_FALSE(screen_->buyBtn->activeSelf());
  EXPECT_FALSE(screen_->prev->activeSelf());
  EXPECT_EQ(screen_->trainPrice->text, "0");
  EXPECT_TRUE(AdService::bannerShown());
}

TEST_F(TrainSelectionTest, OpeningOnTheModesKeepsAnOwnedTrainChosenAndShowsItBehind) {
  const struct {
    const char* what;
    int modeOn, stored;
    bool owned;
    // The stored train is kept only when the screen opens on the modes, the number is within 0 to
    // 7 and the train is owned. Train 12 fails though its lock key is set, and the last row fails
    // because it opens on the trains.
    int chosen;
  } cases[] = {
      {"back from the levels with an owned train", 1, 3, true, 3},
      {"back from the levels with the last train", 1, 7, true, 7},
      {"a stored train the player does not own", 1, 3, false, 0},
      {"a stored number past the trains", 1, 12, true, 0},
      {"a fresh visit on the train panel", 0, 3, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::Use(nullptr);
    Prefs::SetInt("ModeOn", c.modeOn);
    Prefs::SetInt("vehicle", c.stored);
    // Stored 3 sets "vehicle3lock". Without this key the train counts as not owned.
    if (c.owned) Prefs::SetInt("vehicle" + std::to_string(c.stored) + "lock", 1);
    Open();
    EXPECT_EQ(Prefs::GetInt("vehicle"), c.chosen);
    EXPECT_EQ(screen_->vehicleCount, c.chosen);
    // Counting the active models catches an old one left standing beside the chosen one, which a
    // check of the chosen child alone would miss.
    int shown = 0;
    for (int n = 0; n < screen_->vehicles->childCount(); ++n)
      shown += screen_->vehicles->child(n)->activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(screen_->vehicles->child(c.chosen)->activeSelf());
    EXPECT_TRUE(screen_->selectBtn->activeSelf()) << "the train shown is one the player owns";
    EXPECT_EQ(screen_->prev->activeSelf(), c.chosen > 0);
    EXPECT_EQ(screen_->nxt->activeSelf(), c.chosen < 7);
    if (c.chosen > 0) {
      EXPECT_EQ(screen_->nametxt->text, screen_->trainName[c.chosen]);
    }
  }
}

TEST_F(TrainSelectionTest, ModeOnPicksThePanelAndBadValuesOpenOnTheTrains) {
  const struct {
    int modeOn;
    // Exactly 1 opens the modes; 7 and -2 are treated like 0. The two checks below also make sure
    // that one panel is on show and not both.
    bool modes;
  } cases[] = {{0, false}, {1, true}, {7, false}, {-2, false}};
  for (const auto& c : cases) {
    Prefs::SetInt("ModeOn", c.modeOn);
    Open();
    EXPECT_EQ(Shown(screen_->modeSelection), c.modes) << c.modeOn;
    EXPECT_EQ(Shown(screen_->trainSelection), !c.modes) << c.modeOn;
  }
}

TEST_F(TrainSelectionTest, BrowsingOntoALockedTrainStoresItButHidesSelect) {
  Open();
  screen_->NextBtn();
  // The arrows and the select button go at once with the press, before any frame, so the player
  // cannot press them during the swap.
  EXPECT_FALSE(Shown(screen_->nxt));
  EXPECT_FALSE(Shown(screen_->prev));
  EXPECT_FALSE(Shown(screen_->selectBtn));
  EXPECT_TRUE(screen_->ani[0]->GetBool("state")) << "the first train leaves";
  // The swap overlaps: by 0.85 s the new train is out, and by 1.05 s the old one is gone and its
  // animator flag is back to false, ready for its next showing.
  Seconds(0.85);
  EXPECT_TRUE(screen_->vehicles->child(1)->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(screen_->vehicles->child(0)->activeSelf());
  EXPECT_FALSE(screen_->ani[0]->GetBool("state"));
  // The locked train is already the stored choice here, so hiding the select button is what keeps
  // the player from going on with it.
  EXPECT_EQ(Prefs::GetInt("vehicle"), 1);
  EXPECT_FALSE(Shown(screen_->selectBtn));
  EXPECT_TRUE(Shown(screen_->buyBtn));
  EXPECT_TRUE(Shown(screen_->watchAdBtn));
  EXPECT_TRUE(Shown(screen_->locksImg));
  EXPECT_EQ(screen_->trainPrice->text, std::to_string(screen_->vehicleprices[1]));
  EXPECT_EQ(screen_->nametxt->text, screen_->trainName[1]);
}

TEST_F(TrainSelectionTest, RatingLabelsShowTheirOwnBars) {
  Open();
  screen_->NextBtn();
  // No time has passed since the press, so the ratings change with it and not at the end of the
  // swap. The four values differ, so a label fed by another rating's bar would show.
  EXPECT_FLOAT_EQ(screen_->brake->fillAmount, 0.4f);
  EXPECT_EQ(screen_->brakeTxt->text, "40%");
  EXPECT_EQ(screen_->accelTxt->text, "90%");
  EXPECT_EQ(screen_->speedTxt->text, "70%");
  EXPECT_EQ(screen_->powerTxt->text, "60%");
}

TEST_F(TrainSelectionTest, BrowseStopsAtBothEnds) {
  Open();
  BrowseTo(7);
  EXPECT_FALSE(Shown(screen_->nxt));
  EXPECT_TRUE(Shown(screen_->prev));
  EXPECT_EQ(Prefs::GetInt("vehicle"), 7);
  while (screen_->vehicleCount > 0) {
    screen_->PrevBtn();
    Seconds(1.1);
  }
  EXPECT_FALSE(Shown(screen_->prev));
  EXPECT_TRUE(Shown(screen_->nxt));
  // After seven swaps forward and seven back just one model may be left active.
  int shown = 0;
  for (int n = 0; n < screen_->vehicles->childCount(); ++n)
    shown += screen_->vehicles->child(n)->activeSelf();
  EXPECT_EQ(shown, 1);
}

TEST_F(TrainSelectionTest, BuyingWithExactlyThePriceLeavesNothing) {
  Open();
  BrowseTo(1);
  const int price = screen_->vehicleprices[1];
  // The exact price is the boundary where buying is still allowed. It is stored after Open, so
  // BuyBtn has to read the balance at the press and not rely on the one found at the start.
  Prefs::SetInt("score", price);
  screen_->BuyBtn();
  EXPECT_EQ(Prefs::GetInt("score"), 0);
  EXPECT_EQ(Prefs::GetInt("vehicle1lock"), 1);
  EXPECT_TRUE(Shown(screen_->selectBtn));
  EXPECT_TRUE(Shown(screen_->particlefire));
  EXPECT_EQ(screen_->totalCash->text, "0");
  // The purchase effect is still up right after buying and must have switched itself off by about
  // three seconds.
  Seconds(3.1);
  EXPECT_FALSE(Shown(screen_->particlefire));
}

TEST_F(TrainSelectionTest, TooLittleCashShowsTheNoticeAndSpendsNothing) {
  Open();
  BrowseTo(2);
  // One below the price is the other side of the boundary: the purchase is refused, and neither
  // the balance nor the lock key may change.
  Prefs::SetInt("score", screen_->vehicleprices[2] - 1);
  screen_->BuyBtn();
  EXPECT_TRUE(Shown(screen_->noCash));
  EXPECT_TRUE(AdService::mediumRectangleShown());
  EXPECT_EQ(Prefs::GetInt("score"), screen_->vehicleprices[2] - 1);
  EXPECT_EQ(Prefs::GetInt("vehicle2lock"), 0);
  screen_->NotNow();
  EXPECT_FALSE(Shown(screen_->noCash));
  EXPECT_FALSE(AdService::mediumRectangleShown());
}

TEST_F(TrainSelectionTest, ANegativeBalanceBuysNothingAndShowsAsZero) {
  Prefs::SetInt("score", -500);
  Open();
  // Only the label treats the negative balance as zero; the store keeps -500, as the check after
  // the failed purchase shows.
  EXPECT_EQ(screen_->totalCash->text, "0");
  BrowseTo(1);
  screen_->BuyBtn();
  EXPECT_EQ(Prefs::GetInt("score"), -500) << "nothing is written back";
  EXPECT_TRUE(Shown(screen_->noCash));
}

TEST_F(TrainSelectionTest, ATrainOpensOnItsLastVideoAndTheCounterCountsUp) {
  Open([] { AdService::SetRewardedReady(true); });
  BrowseTo(2);
  // The counter texts below are written for a target of 3, so the test stops here if the scene
  // data holds another number.
  ASSERT_EQ(screen_->totalVideoveh[2], 3);
  EXPECT_EQ(screen_->adCounter->text, "0/3");
  for (const char* counter : {"1/3", "2/3"}) {
    WatchTrainVideo();
    EXPECT_EQ(screen_->adCounter->text, counter);
    EXPECT_EQ(Prefs::GetInt("vehicle2lock"), 0);
  }
  // The next video closes without its reward. The count has to stay at 2, and the one after that
  // must still be able to finish the set.
  AdService::SetRewardedCompletes(false);
  WatchTrainVideo();
  EXPECT_EQ(screen_->adCounter->text, "2/3") << "a skipped video counts nothing";
  AdService::SetRewardedCompletes(true);
  WatchTrainVideo();
  EXPECT_EQ(screen_->adCounter->text, "3/3");
  EXPECT_EQ(Prefs::GetInt("vehicle2lock"), 1);
  EXPECT_EQ(Prefs::GetInt("UnlockSingleVehicle2"), 1);
  EXPECT_TRUE(Shown(screen_->selectBtn));
  // The train is owned by now, but the method is called directly, whatever the buttons show, to
  // prove that the stored count has its own limit.
  WatchTrainVideo();
  EXPECT_EQ(Prefs::GetInt("vehicle2video"), 3) << "the count never passes the target";
}

TEST_F(TrainSelectionTest, AStoredVideoCountPastTheTargetShowsTheTarget) {
  // The target of train 1 is 2, so a stored 99 reads as "2/2" and not "99/2".
  Prefs::SetInt("vehicle1video", 99);
  Open();
  BrowseTo(1);
  EXPECT_EQ(screen_->adCounter->text, "2/2");
}

TEST_F(TrainSelectionTest, SelectingMovesToTheModesAfterTheLoadingPanel) {
  Open();
  screen_->TrainSelectionNext();
  // A second press while the loading panel is up must not disturb the first; one wait of 3.6 s
  // still has to end on the modes with the panel closed.
  screen_->TrainSelectionNext();
  EXPECT_TRUE(Shown(screen_->loadingPanel));
  Seconds(3.6);
  EXPECT_FALSE(Shown(screen_->loadingPanel));
  EXPECT_TRUE(Shown(screen_->modeSelection));
  EXPECT_FALSE(Shown(screen_->trainSelection));
  screen_->ModeSelectionBack();
  EXPECT_TRUE(Shown(screen_->trainSelection));
}

TEST_F(TrainSelectionTest, SnowStaysClosedBelowCityLevelFiveWithoutItsVideo) {
  const struct {
    int cityProgress;
    int video;
    // Snow opens with city progress of 5 or more, or with the video flag at 1 whatever the
    // progress. 4 is just short, 999 counts as far enough and -3 as no progress.
    bool opens;
  } cases[] = {{4, 0, false}, {5, 0, true}, {0, 1, true}, {999, 0, true}, {-3, 0, false}};
  for (const auto& c : cases) {
    Prefs::Use(nullptr);
    Prefs::SetInt("unlocklevelno1", c.cityProgress);
    Prefs::SetInt("watchvideindia", c.video);
    Open();
    screen_->ModeSelection(2);
    Frames(1);
    EXPECT_EQ(SceneName() == "Levelselection", c.opens) << c.cityProgress;
    // Once the scene has changed, screen_ belongs to the scene left behind, so this branch reads
    // only the store.
    if (c.opens) {
      EXPECT_EQ(Prefs::GetInt("ModeNo"), 2);
    } else {
      EXPECT_TRUE(Shown(screen_->alertPanel));
      EXPECT_TRUE(AdService::mediumRectangleShown());
      // A refused mode must not be stored. The check works because the store was emptied at the
      // top of the loop.
      EXPECT_FALSE(Prefs::HasKey("ModeNo"));
    }
  }
}

TEST_F(TrainSelectionTest, TheSnowVideoOpensItForGood) {
  Open([] { AdService::SetRewardedReady(true); });
  WaitForAdverts();
  screen_->ModeSelection(2);
  screen_->Rewardedvideoindia();
  WatchAdvert();
  EXPECT_FALSE(Shown(screen_->alertPanel));
  EXPECT_FALSE(AdService::mediumRectangleShown());
  EXPECT_EQ(Prefs::GetInt("watchvideindia"), 1);
  // City progress was never stored here, so the saved video flag alone has to let this second
  // choice through.
  screen_->ModeSelection(2);
  Frames(1);
  EXPECT_EQ(SceneName(), "Levelselection");
}

TEST_F(TrainSelectionTest, BackLoadsTheMainMenu) {
  Open();
  screen_->BackButton();
  // Both presses land before the frame that changes the scene, and the second must not upset the
  // load already asked for.
  screen_->BackButton();
  Frames(1);
  EXPECT_EQ(SceneName(), "MainMenu");
}

}  // namespace
}  // namespace ts
