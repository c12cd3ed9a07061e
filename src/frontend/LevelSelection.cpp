/*
 * Opens levels by hiding their locks and records the one the player picks. Start and every page
 * turn hide the locks up to the shown environment's stored progress; a pick then stores the level
 * and environment and shows the loading panel. Locks are only hidden here, never put back, so a
 * lower stored value closes nothing already open. A level video works in two halves: the button's
 * index is kept in a field before the request, and the close handler reads it to find the lock to
 * hide.
 */
#include "frontend/LevelSelection.h"

#include "frontend/ScreenSteps.h"
#include "frontend/StoredValue.h"
#include "platform/ads/AdService.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "state/StoredKeys.h"

namespace ts {

namespace {

const glm::vec4 kToastBlack{0, 0, 0, 1};

// Climbs from the lock to its button and takes child 0, so the mark must stay first in the button;
// a missing lock, parent or child gives null, which SetShown skips.
GameObject* SelectionMark(GameObject* lock) {
  GameObject* button = lock != nullptr ? lock->parent() : nullptr;
  return button != nullptr && button->childCount() > 0 ? button->child(0) : nullptr;
}

void CreateWhenMissing(const std::string& key) {
  if (!Prefs::HasKey(key)) Prefs::SetInt(key, 0);
}

}  // namespace

int LevelSelection::ShownMode() {
  return StoredInt(keys::ModeNo, keys::kFirstMode, keys::kLastMode, keys::kModeCity);
}

void LevelSelection::Start() {
  SetLock();
  // Brings stored progress past the end back to the last level: were LastLevel() 14, a stored 20
  // would become 14 and a 13 would stay.
  if (Prefs::GetInt(keys::unlocklevelno) > keys::LastLevel() - 1) {
    Prefs::SetInt(keys::unlocklevelno, keys::LastLevel());
  }
  TotalCash();
  AdService::ShowBanner(BannerPosition::TopRight);
}

void LevelSelection::Click() {
  PlayClip(btns, btnc);
}

// `last` is included, so progress 0 opens the first level and 2 opens indexes 0, 1 and 2; the
// list's size also stops the loop when there are fewer locks.
void LevelSelection::OpenLevelsUpTo(int last) {
  for (int k = 0; k <= last && k < static_cast<int>(levelLock.size()); ++k) {
    SetShown(levelLock[k], false);
  }
}

void LevelSelection::SetLock() {
  for (int mode = keys::kFirstMode; mode <= keys::kLastMode; ++mode) {
    CreateWhenMissing(keys::UnlockLevelNo(mode));
  }
  OpenLevelsUpTo(StoredInt(keys::UnlockLevelNo(ShownMode()), 0, keys::LastLevel()));
}

// Works as SetLock does, but from the one progress key that does not depend on the environment.
void LevelSelection::SetLockOther() {
  CreateWhenMissing(keys::unlocklevelno);
  OpenLevelsUpTo(StoredInt(keys::unlocklevelno, 0, keys::LastLevel()));
}

void LevelSelection::LevelSelect(int levelnum) {
  // Clears every mark first, or the previous choice would stay marked beside the new one.
  for (GameObject* lock : levelLock) SetShown(SelectionMark(lock), false);
  if (levelnum >= 0 && levelnum < static_cast<int>(levelLock.size())) {
    SetShown(SelectionMark(levelLock[levelnum]), true);
  }
  Prefs::SetInt(keys::levelno, levelnum);
  // Gameplay reads the environment as stored; make it the one whose levels were shown.
  Prefs::SetInt(keys::ModeNo, ShownMode());
  Click();
  PlayButton();
}

void LevelSelection::PlayButton() {
  SetShown(loading, true);
  Click();
}

void LevelSelection::LockButton() {
  SetShown(lockDialog, true);
  Click();
}

void LevelSelection::Ok() {
  SetShown(lockDialog, false);
  Click();
}

void LevelSelection::TurnPage(int step) {
  // At index 2 of three pages a step of +1 gives 3, which is refused, so the page stays.
  const int next = i + step;
  if (next >= 0 && next < static_cast<int>(levels.size())) {
    SetShown(levels[next], true);
    // Still the old page: i moves on only after both calls, and LevelRecords watches it to refresh
    // its caption.
    SetShown(levels[i], false);
    i = next;
  }
  SetLock();
  Click();
}

void LevelSelection::NextButton() {
  TurnPage(+1);
}

void LevelSelection::prevButton() {
  TurnPage(-1);
}

void LevelSelection::LevelWtachVideo_Button(int watch_num) {
  Prefs::SetInt(keys::watchvideo, 2);
  watchvedioBtn_int = watch_num;
  if (!AdService::IsRewardedReady()) {
    Toast::Show("AD NOT AVAILABLE!", 1.5f, kToastBlack);
    return;
  }
  // The one-argument handler: this video leaves the recent-advert flag alone, so coming back
  // to the game soon after it still brings the app-open advert.
  AdService::ShowRewarded([this](bool completed) { CompleteMethod_Level(completed); });
}

void LevelSelection::CompleteMethod_Level(bool completed) {
  if (!completed) return;
  Prefs::SetString(keys::RewardVideo, "true");
  if (watchvedioBtn_int < 0 || watchvedioBtn_int >= static_cast<int>(WatchVideo_levelBtn.size())) {
    return;
  }
  GameObject* control = WatchVideo_levelBtn[watchvedioBtn_int];
  SetShown(control, false);
  // The control sits on its level's lock; the lock goes with it for this visit, so the level can
  // be chosen (nothing stored opens it again later).
  GameObject* lock = control != nullptr ? control->parent() : nullptr;
  // Hides the parent only when it is listed as a lock; a control placed elsewhere leaves its
  // parent showing.
  for (GameObject* levelLockObject : levelLock) {
    if (levelLockObject == lock) SetShown(lock, false);
  }
}

void LevelSelection::Rewardedvideo() {
  RequestMenuVideo([this](bool completed, const std::string& advertiser) {
    CompleteMethod(completed, advertiser);
  });
}

void LevelSelection::CompleteMethod(bool completed, const std::string& advertiser) {
  if (PayForCashVideo(completed, advertiser)) TotalCash();
}

void LevelSelection::BackButton() {
  Prefs::SetInt(keys::ModeOn, 1);
  LoadNeighbourScene(*this, -1);
  Click();
}

void LevelSelection::BackBtnAd() {
  AdService::RequestInterstitial(false);
}

void LevelSelection::TotalCash() {
  SetLabel(totalCash, CashText());
}

// Each step of the bar starts the next, and a full bar loads the following scene.
void LevelSelection::loadLevel() {
  StartCoroutine(FillBarAdvance(this, loading_bar));
}

void LevelSelection::Describe(ClassBuilder<LevelSelection>& c) {
  c.TS_FIELDS(LevelSelection, levelLock, levels, i, WatchVideo_levelBtn, watchvedioBtn_int,
              lockDialog, loading, loading_bar, totalCash, btns, btnc)
      .TS_OPS(LevelSelection, LevelSelect, LockButton, Ok, NextButton, prevButton,
              LevelWtachVideo_Button, CompleteMethod_Level, Rewardedvideo, PlayButton, BackButton,
              BackBtnAd, TotalCash, SetLock, SetLockOther, loadLevel)
      // Every screen reads stored values through the same checks; their once-a-run log starts
      // afresh with each engine.
      .resetStatic(&StoredValueReports());
}

}  // namespace ts
