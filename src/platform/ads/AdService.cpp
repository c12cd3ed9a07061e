/*
 * Passes the game's advert calls to whichever backends are plugged in and keeps the flags the game
 * reads back. With no backend, readiness is false and a show request goes nowhere, though any flag
 * it sets still changes. The recent-advert flag has no timer: each raise queues its own lowering,
 * and SettleRecentAdvert applies the overdue ones at the next raise or read.
 */
#include "platform/ads/AdService.h"

#include <deque>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ts {

namespace {

// The backend pointers are plain and never deleted here; whoever plugs one in must unplug it
// before it goes away.
struct AdState {
  AdService::Backend* backend = nullptr;
  AdService::AppOpenBackend* appOpen = nullptr;
  AdService::MediumRectangleBackend* mediumRectangleBackend = nullptr;
  bool banner = false;
  bool mediumRectangle = false;
  bool recentAdvert = false;
  std::deque<double> lowerings;  // game times at which the recent-advert flag comes down
};

AdState& State() {
  static AdState state;
  return state;
}

// Lowerings come due in the order their requests came, so settling them before each raise and
// each read gives the flag exactly the value a timed lowering would have left.
void SettleRecentAdvert() {
  AdState& s = State();
  const double now = Time::time();
  // Requests at 0 and 10 queue lowerings at 15 and 25, so the flag drops at 15 despite the later
  // request. Testing only the front is enough as long as game time does not run backwards.
  while (!s.lowerings.empty() && s.lowerings.front() <= now) {
    s.lowerings.pop_front();
    s.recentAdvert = false;
  }
}

void RaiseRecentAdvert() {
  // Settling comes first: after requests at 0 and 20, the lowering due at 15 could still be queued
  // and would clear the new flag at the next read.
  SettleRecentAdvert();
  State().recentAdvert = true;
  State().lowerings.push_back(Time::time() + AdService::kRecentAdvertSeconds);
}

void ShowInterstitialWith(AdService::ClosedHandler onClosed,
                          AdService::ClosedFromHandler onClosedFrom) {
  RaiseRecentAdvert();
  // Without a backend the handlers are dropped unrun, but the flag is already up.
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

void AdService::Initialize() {
  if (State().backend) State().backend->Initialize();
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

void AdService::ShowRewarded(CompletedHandler onClosed) {
  if (State().backend) State().backend->ShowRewarded(std::move(onClosed), nullptr);
}

void AdService::ShowBanner(BannerPosition position) {
  ShowBanner(position, BannerType::Banner, nullptr);
}

void AdService::ShowBanner(BannerPosition position, BannerType type, BannerResult result) {
  // Records the request, not the result: it is set even with no backend plugged in.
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

bool AdService::recentAdvert() {
  SettleRecentAdvert();
  return State().recentAdvert;
}

void AdService::SetInterstitialReady(bool ready) {
  // Not ready does two things: later loads fail and adverts already held are dropped. Ready only
  // lets loads fill; it starts none itself.
  AdNetwork::SetKindFill(AdKind::Interstitial, ready, !ready);
}

void AdService::SetRewardedReady(bool ready) {
  AdNetwork::SetKindFill(AdKind::Rewarded, ready, !ready);
}

void AdService::SetRewardedCompletes(bool completes) {
  AdNetwork::SetRewardedCompletes(completes);
}

namespace {
// Initialising this constant registers Reset at program start; its value is not used.
[[maybe_unused]] const bool resetsWithEachEngine = Engine::ResetWithEachEngine(&AdService::Reset);
}  // namespace

void AdService::Reset() {
  // This unplugs the backends too, so they must be plugged in again for the new engine.
  State() = AdState{};
  AdNetwork::Reset();
}

}  // namespace ts
