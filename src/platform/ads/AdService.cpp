/*
 * Passes the game's advert requests to whichever backends are plugged in; where none is, a request
 * reaches nobody and readiness reads false. Beside the backend pointers it keeps what was last
 * asked of the banners and a recent-advert flag with its end time. On a resume, that flag and the
 * network's closing state together decide whether an app-open advert may follow. The readiness
 * setters bypass the backends and steer the simulated network directly.
 */
#include "platform/ads/AdService.h"

#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ts {

namespace {

// The backends are not owned: they are never deleted here, and each must outlive its place in this
// state or be unplugged first.
struct AdState {
  AdService::Backend* backend = nullptr;
  AdService::AppOpenBackend* appOpen = nullptr;
  AdService::MediumRectangleBackend* mediumRectangleBackend = nullptr;
  AdService::NoticeBackend* notice = nullptr;
  // Both banner flags record the last request, not what is on screen; they change even with no
  // backend plugged in.
  bool banner = false;
  bool mediumRectangle = false;
  bool recentAdvert = false;
  double recentAdvertUntil = 0;  // game time at which the recent-advert flag comes down
};

AdState& State() {
  static AdState state;
  return state;
}

// Each request puts the lowering off to 15 s after itself: a lowering left from an earlier
// request would bring the flag down while a later advert is still on screen, and the app-open
// advert would follow it at once.
void RaiseRecentAdvert() {
  State().recentAdvert = true;
  // Requests at 100 s and 110 s of game time keep the flag up until 125 s, not 115 s.
  State().recentAdvertUntil = Time::time() + AdService::kRecentAdvertSeconds;
}

// Shared by the three ShowInterstitial overloads, which fill in at most one of the handlers. The
// flag goes up before the backend is asked, whether or not an advert is ready. With no backend the
// handlers are dropped without being called.
void ShowInterstitialWith(AdService::ClosedHandler onClosed,
                          AdService::ClosedFromHandler onClosedFrom) {
  RaiseRecentAdvert();
  if (State().backend)
    State().backend->ShowInterstitial(std::move(onClosed), std::move(onClosedFrom));
}

}  // namespace

void AdService::Use(Backend* backend) {
  State().backend = backend;
}

void AdService::UseAppOpen(AppOpenBackend* backend) {
  State().appOpen = backend;
}

void AdService::UseMediumRectangle(MediumRectangleBackend* backend) {
  State().mediumRectangleBackend = backend;
}

void AdService::UseNotice(NoticeBackend* backend) {
  State().notice = backend;
}

void AdService::Initialize() {
  if (State().backend) State().backend->Initialize();
}

void AdService::RequestInterstitial(bool mrec) {
  if (State().notice) State().notice->ShowInterstitialWithNotice(mrec);
}

void AdService::RequestAppOpen() {
  if (State().notice) State().notice->ShowAppOpenWithNotice();
}

// Coming back from one of the game's own adverts is not coming back to the game: an app-open
// advert then would be a second advert straight after the first.
void AdService::OnGameResumed() {
  // The two tests cover different cases. The flag lasts 15 s from a request; the second test
  // catches the close of any full-screen advert, including app-open adverts and one-argument
  // rewarded videos, which never raise the flag.
  if (!recentAdvert() && !returningFromAdvert()) RequestAppOpen();
}

bool AdService::IsInterstitialReady() {
  return State().backend && State().backend->IsInterstitialReady();
}

void AdService::ShowInterstitial() {
  ShowInterstitialWith(nullptr, nullptr);
}

void AdService::ShowInterstitial(ClosedHandler onClosed) {
  ShowInterstitialWith(std::move(onClosed), nullptr);
}

void AdService::ShowInterstitial(ClosedFromHandler onClosed) {
  ShowInterstitialWith(nullptr, std::move(onClosed));
}

bool AdService::IsRewardedReady() {
  return State().backend && State().backend->IsRewardedReady();
}

void AdService::ShowRewarded(CompletedFromHandler onClosed) {
  RaiseRecentAdvert();
  if (State().backend) State().backend->ShowRewarded(nullptr, std::move(onClosed));
}

// The resume when this video closes is still recognised, through returningFromAdvert.
void AdService::ShowRewarded(CompletedHandler onClosed) {
  if (State().backend) State().backend->ShowRewarded(std::move(onClosed), nullptr);
}

void AdService::ShowBanner(BannerPosition position) {
  ShowBanner(position, BannerType::Banner, nullptr);
}

void AdService::ShowBanner(BannerPosition position, BannerType type, BannerResult result) {
  State().banner = true;
  Log::Write("Ads: banner requested");
  if (State().backend) State().backend->ShowBanner(position, type, std::move(result));
}

void AdService::HideBanner() {
  State().banner = false;
  if (State().backend) State().backend->HideBanner();
}

void AdService::ShowMediumRectangle() {
  State().mediumRectangle = true;
  if (State().mediumRectangleBackend) State().mediumRectangleBackend->ShowMediumRectangleView();
}

void AdService::HideMediumRectangle() {
  State().mediumRectangle = false;
  if (State().mediumRectangleBackend) State().mediumRectangleBackend->HideMediumRectangleView();
}

bool AdService::bannerShown() {
  return State().banner;
}

bool AdService::mediumRectangleShown() {
  return State().mediumRectangle;
}

bool AdService::IsAppOpenAdLoaded() {
  return State().appOpen && State().appOpen->IsAdAvailable();
}

void AdService::ShowAppOpenAdIfLoaded() {
  if (State().appOpen) State().appOpen->ShowAdIfAvailable();
}

// No timer lowers the flag: it comes down when first asked about at or after its end time, so read
// it through here and not from the state.
bool AdService::recentAdvert() {
  AdState& s = State();
  if (s.recentAdvert && Time::time() >= s.recentAdvertUntil) s.recentAdvert = false;
  return s.recentAdvert;
}

bool AdService::returningFromAdvert() {
  return AdNetwork::ClosingAdvert();
}

// Making the kind not ready also drops what is loaded, or an advert already held would still count
// as ready. Making it ready loads nothing by itself; it only lets later loads fill.
void AdService::SetInterstitialReady(bool ready) {
  AdNetwork::SetKindFill(AdKind::Interstitial, ready, !ready);
}

void AdService::SetRewardedReady(bool ready) {
  AdNetwork::SetKindFill(AdKind::Rewarded, ready, !ready);
}

void AdService::SetRewardedCompletes(bool completes) {
  AdNetwork::SetRewardedCompletes(completes);
}

namespace {
[[maybe_unused]] const bool resetsWithEachEngine = Engine::ResetWithEachEngine(&AdService::Reset);
}  // namespace

// Forgets the backends without calling them, so they have to be plugged in again for the new
// engine. The network is reset along with it, which drops its queued events and any advert on
// show.
void AdService::Reset() {
  State() = AdState{};
  AdNetwork::Reset();
}

}  // namespace ts
