/*
 * Keeps the train on view in vehicleCount and redraws previews, buttons, bars and counters from it
 * and the stored keys. A swap has two halves: the arrow handler starts the leave animation and
 * moves the index at once, then delayed calls show the new model, hide the old one and bring the
 * buttons back. Cash and rewarded videos both end in the same per-train VehicleLock key, which
 * ShowLockState reads back. The mode choice is stored before the next scene is loaded.
 */
#include "frontend/trainselection.h"

#include <cstdio>

#include "frontend/ScreenSteps.h"
#include "frontend/StoredValue.h"
#include "gameplay/TrainSpecs.h"
#include "platform/ads/AdService.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/StoredKeys.h"

namespace ts {

namespace {

// An index outside the list gives the fallback, so callers may pass a neighbour of an end train or
// use a list shorter than the train count.
template <class T>
T At(const std::vector<T>& list, int index, T fallback) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : fallback;
}

// A bar's fill as its label shows it: times 100, up to 7 significant digits, no trailing zeros.
std::string BarPercent(const Image* bar) {
  char text[32];
  // A fill of 0.625 becomes "62.5%".
  std::snprintf(text, sizeof text, "%.7g", bar->fillAmount * 100.0f);
  return std::string(text) + "%";
}

void ShowBar(Image* bar, float value, Text* label) {
  if (bar == nullptr) return;
  bar->SetFillAmount(value);
  // The label is built from the fill read back from the bar, not from `value`, so the two agree
  // even if the bar adjusts what it is given.
  SetLabel(label, BarPercent(bar));
}

constexpr double kParticlesFor = 3.0;
// City progress that opens the snow environment for good.
constexpr int kSnowOpensAtCityLevel = 5;

}  // namespace

// The preview models decide how many trains there are; the per-train lists may differ in length,
// as they are read through At.
int trainselection::TrainCount() const {
  return vehicles != nullptr ? vehicles->childCount() : 0;
}

int trainselection::VideoTarget(int train) const {
  return At(totalVideoveh, train, 0);
}

int trainselection::VideosWatched(int train) const {
  // Clamping to the target makes a stored 7 with a target of 5 read as 5, which counts as
  // finished. The max keeps the range valid for a negative target.
  return StoredInt(keys::VehicleVideo(train), 0, std::max(0, VideoTarget(train)));
}

std::string trainselection::VideoCounter(int train) const {
  return std::to_string(VideosWatched(train)) + "/" + std::to_string(VideoTarget(train));
}

void trainselection::Start() {
  Time::SetTimeScale(1);
  AdService::ShowBanner(BannerPosition::TopRight);
  // Anything but 1 in either key opens on the trains, so a bad value cannot leave both hidden.
  const bool modes = Prefs::GetInt(keys::toMode) == 1 || Prefs::GetInt(keys::ModeOn) == 1;
  SetShown(modes ? modeSelection : trainSelection, true);
  // The request to open on the modes is spent here; ModeOn stays as stored.
  Prefs::SetInt(keys::toMode, 0);
  // The first train is owned from the start. This has to be written before ShowLockState reads it
  // below.
  Prefs::SetInt(keys::VehicleLock(0), 1);
  // Opening on the modes is coming back from the level selection: the train the player chose
  // stays chosen, and the train panel behind shows it. A fresh visit starts at the first train.
  vehicleCount = modes ? ChosenTrain() : 0;
  // On a fresh visit this also replaces the earlier stored choice with 0.
  Prefs::SetInt(keys::vehicle, vehicleCount);
  SetLabel(adCounter, VideoCounter(vehicleCount));
  if (vehicleCount != 0) {
    ShowPreview(0, false);
    ShowPreview(vehicleCount, true);
    // Has to come before ShowLockState, because it hides the watch button that ShowLockState may
    // show again.
    ShowTrainData();
  }
  ShowLockState();
  TotalCash();
  SetShown(prev, vehicleCount >= 1);
  // Next needs a train after this one: with 8 trains, index 6 gives 8 >= 8 and shows it, index 7
  // gives 8 >= 9 and hides it.
  SetShown(nxt, TrainCount() >= vehicleCount + 2);
}

// The stored choice, if it is a train the player owns; otherwise (a damaged store) the first.
int trainselection::ChosenTrain() const {
  // Without trains the upper bound below would be -1, an empty range.
  if (TrainCount() == 0) return 0;
  const int chosen = StoredInt(keys::vehicle, 0, TrainCount() - 1);
  return Prefs::GetInt(keys::VehicleLock(chosen)) == 1 ? chosen : 0;
}

void trainselection::Click() {
  PlayClip(btns, btnclik);
}

// Takes the lock state from the active preview, not from vehicleCount, so previews must be
// switched before the call. If two are active, the later one decides. The price comes from
// vehicleCount, so both should point at the same train.
void trainselection::ShowLockState() {
  for (int n = 0; n < TrainCount(); ++n) {
    if (!vehicles->child(n)->activeSelf()) continue;
    const bool owned = Prefs::GetInt(keys::VehicleLock(n)) == 1;
    SetShown(watchAdBtn, !owned);
    SetShown(buyBtn, !owned);
    SetShown(locksImg, !owned);
    SetShown(selectBtn, owned);
    SetLabel(trainPrice, owned ? "0" : std::to_string(At(vehicleprices, vehicleCount, 0)));
  }
}

void trainselection::SetLeaving(int train, bool leaving) {
  Animator* animator = At<Animator*>(ani, train, nullptr);
  if (animator != nullptr) animator->SetBool("state", leaving);
}

// Indices out of range are ignored, and a null `vehicles` counts as zero trains, so it is not
// dereferenced here.
void trainselection::ShowPreview(int train, bool shown) {
  if (train >= 0 && train < TrainCount()) vehicles->child(train)->SetActive(shown);
}

// Must run before the caller moves vehicleCount, so that the leave flag goes to the old train.
// Both arrows stay hidden until leaveOp runs, which keeps another press from shifting the index
// the delayed calls count on. The new model comes in at 0.8 or 0.7, before the old one goes at
// 1.0, so they overlap briefly.
void trainselection::StartSwap(double comeInAfter, const char* leaveOp) {
  Click();
  PlayClip(btns, trainc);
  SetShown(buyBtn, false);
  SetShown(selectBtn, false);
  SetLeaving(vehicleCount, true);
  SetShown(nxt, false);
  SetShown(prev, false);
  Invoke("trainon", comeInAfter);
  Invoke(leaveOp, 1.0);
}

// The specs sit on the same object as the train's animator. A train without them leaves the bars
// at their previous values.
void trainselection::ShowTrainData() {
  SetLabel(nametxt, At<std::string>(trainName, vehicleCount, ""));
  Animator* animator = At<Animator*>(ani, vehicleCount, nullptr);
  const TrainSpecs* specs = animator ? animator->GetComponent<TrainSpecs>() : nullptr;
  if (specs != nullptr) {
    ShowBar(speed, specs->speed, speedTxt);
    ShowBar(brake, specs->brake, brakeTxt);
    ShowBar(power, specs->power, powerTxt);
    ShowBar(accel, specs->accel, accelTxt);
  }
  SetLabel(adCounter, VideoCounter(vehicleCount));
  SetShown(watchAdBtn, false);
}

void trainselection::NextBtn() {
  StartSwap(0.8, "nxttrainoff");
  // From here on the leaving train is vehicleCount - 1, which is where nxttrainoff looks for it.
  if (vehicleCount + 1 <= TrainCount() - 1) ++vehicleCount;
  ShowTrainData();
}

void trainselection::PrevBtn() {
  StartSwap(0.7, "pretrainoff");
  // The leaving train is now vehicleCount + 1, as pretrainoff expects.
  if (vehicleCount - 1 >= 0) --vehicleCount;
  ShowTrainData();
}

void trainselection::trainon() {
  ShowPreview(vehicleCount, true);
}

// Ends a forward swap. The old preview is hidden before ShowLockState, which would otherwise find
// two active models.
void trainselection::nxttrainoff() {
  SetLeaving(vehicleCount - 1, false);
  ShowPreview(vehicleCount - 1, false);
  // The train on view is stored even while it is locked, which is why ChosenTrain checks ownership
  // when it reads the key.
  Prefs::SetInt(keys::vehicle, vehicleCount);
  ShowLockState();
  SetShown(prev, true);
  SetShown(nxt, TrainCount() >= vehicleCount + 2);
}

void trainselection::pretrainoff() {
  SetLeaving(vehicleCount + 1, false);
  ShowPreview(vehicleCount + 1, false);
  Prefs::SetInt(keys::vehicle, vehicleCount);
  ShowLockState();
  SetShown(nxt, true);
  SetShown(prev, vehicleCount >= 1);
}

void trainselection::Celebrate() {
  PlayClip(btns, opentrain);
  SetShown(particlefire, true);
  Invoke("ParticlOff", kParticlesFor);
}

void trainselection::BuyBtn() {
  const int price = At(vehicleprices, vehicleCount, 0);
  const int cash = StoredCash();
  // A balance equal to the price is enough: 500 against 500 buys the train and stores 0.
  if (cash < price) {
    SetShown(noCash, true);
    AdService::ShowMediumRectangle();
  } else {
    Prefs::SetInt(keys::score, cash - price);
    Prefs::SetInt(keys::VehicleLock(vehicleCount), 1);
    Celebrate();
  }
  TotalCash();
  ShowLockState();
  Click();
}

void trainselection::NotNow() {
  SetShown(noCash, false);
  Click();
  AdService::HideMediumRectangle();
}

void trainselection::Rewardedvideovehicle() {
  RequestMenuVideo([this](bool completed, const std::string& advertiser) {
    CompleteMethodVehicle(completed, advertiser);
  });
}

void trainselection::CompleteMethodVehicle(bool completed, const std::string& advertiser) {
  LogRewardedClosed(completed, advertiser);
  if (completed) WatchvideoAdSuccessed();
}

// Credits the train on view when the video closes, since the callback carries no index. With a
// target of 3, a second video stores 2 and returns, and the third stores 3 and opens the train. A
// target of 0 opens it on the first completed video.
void trainselection::WatchvideoAdSuccessed() {
  const int n = vehicleCount;
  const int target = VideoTarget(n);
  int watched = VideosWatched(n);
  if (watched < target) {
    Prefs::SetInt(keys::VehicleVideo(n), ++watched);
    SetLabel(adCounter, VideoCounter(n));
  }
  if (watched != target) return;
  Prefs::SetInt(keys::UnlockSingleVehicle(n), 1);
  SetShown(buyBtn, false);
  SetShown(watchAdBtn, false);
  Prefs::SetInt(keys::VehicleLock(n), 1);
  Celebrate();
  TotalCash();
  ShowLockState();
  Click();
}

void trainselection::Rewardedvideo() {
  RequestMenuVideo([this](bool completed, const std::string& advertiser) {
    CompleteMethod(completed, advertiser);
  });
}

void trainselection::CompleteMethod(bool completed, const std::string& advertiser) {
  if (PayForCashVideo(completed, advertiser)) TotalCash();
}

// The loading panel is a timed pause: no scene is loaded, and TrainNext then swaps two panels of
// this one.
void trainselection::TrainSelectionNext() {
  SetShown(loadingPanel, true);
  Invoke("TrainNext", 3.5);
}

void trainselection::TrainNext() {
  SetShown(loadingPanel, false);
  AdService::RequestInterstitial(false);
  SetShown(trainSelection, false);
  SetShown(modeSelection, true);
  Click();
}

void trainselection::ModeSelectionBack() {
  SetShown(trainSelection, true);
  SetShown(modeSelection, false);
  Click();
}

// Either condition opens the snow: without the video, stored progress of 4 keeps it locked and 5
// opens it.
bool trainselection::SnowLocked() {
  return Prefs::GetInt(keys::watchvideindia) != 1 &&
         StoredInt(keys::unlocklevelno1, 0, keys::LastLevel()) < kSnowOpensAtCityLevel;
}

void trainselection::ModeSelection(int modeNo) {
  if (modeNo == keys::kModeSnow && SnowLocked()) {
    // A locked pick returns before anything is stored, so ModeNo keeps its earlier value.
    SetShown(alertPanel, true);
    AdService::ShowMediumRectangle();
    return;
  }
  Prefs::SetInt(keys::ModeNo, modeNo);
  Click();
  LoadNeighbourScene(*this, +1);
}

void trainselection::Rewardedvideoindia() {
  ShowRewardedOrSay([this](bool completed, const std::string& advertiser) {
    CompleteMethodvideo(completed, advertiser);
  });
}

// Stores the key SnowLocked tests, so the next pick of snow goes through; the mode is not entered
// from here.
void trainselection::CompleteMethodvideo(bool completed, const std::string& advertiser) {
  LogRewardedClosed(completed, advertiser);
  if (!completed) return;
  SetShown(alertPanel, false);
  Prefs::SetInt(keys::watchvideindia, 1);
  AdService::HideMediumRectangle();
}

void trainselection::crossBtnAds() {
  SetShown(alertPanel, false);
  AdService::HideMediumRectangle();
}

void trainselection::Play_Button() {
  LoadNeighbourScene(*this, +1);
  Click();
}

void trainselection::BackButton() {
  LoadNeighbourScene(*this, -1);
  Click();
}

void trainselection::BackBtnAd() {
  AdService::RequestInterstitial(false);
}

void trainselection::ParticlOff() {
  SetShown(particlefire, false);
}

// The label does not follow the store by itself, so call this after a change to the balance.
void trainselection::TotalCash() {
  SetLabel(totalCash, CashText());
}

// The delayed calls name trainon, nxttrainoff, pretrainoff, TrainNext and ParticlOff as strings,
// so a rename has to reach those strings too.
void trainselection::Describe(ClassBuilder<trainselection>& c) {
  c.TS_FIELDS(trainselection, vehicles, ani, trainName, vehicleprices, totalVideoveh, vehicleCount,
              trainSelection, modeSelection, loadingPanel, noCash, alertPanel, buyBtn, watchAdBtn,
              locksImg, selectBtn, prev, nxt, particlefire, nametxt, trainPrice, totalCash,
              adCounter, speed, power, brake, accel, speedTxt, powerTxt, accelTxt, brakeTxt, btns,
              btnclik, trainc, opentrain)
      .TS_OPS(trainselection, NextBtn, PrevBtn, BuyBtn, NotNow, Rewardedvideovehicle,
              WatchvideoAdSuccessed, Rewardedvideo, TrainSelectionNext, TrainNext,
              ModeSelectionBack, ModeSelection, Rewardedvideoindia, crossBtnAds, Play_Button,
              BackButton, BackBtnAd, trainon, nxttrainoff, pretrainoff, ParticlOff, TotalCash);
}

}  // namespace ts
