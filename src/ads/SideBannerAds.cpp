/*
 * Loads and shows the medium rectangle banner, stepping down from the high to the medium to the
 * low unit as loads fail. A request enters through ShowMediumRectangleView and ShowBanner, which
 * either shows the existing view again or loads the current tier. The load's outcome comes back
 * through OnLoaded or OnFailedToLoad; a failure sets the flag that CurrentTier reads at the next
 * request, and Report hands the outcome to the waiting callback.
 */
#include "ads/SideBannerAds.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace ts {

SideBannerAds* SideBannerAds::Instance = nullptr;

namespace {

// Tier::All is the low tier: its case leaves the switch for the final return.
const char* TierName(SideBannerAds::Tier tier) {
  switch (tier) {
    case SideBannerAds::Tier::High:
      return "high";
    case SideBannerAds::Tier::Medium:
      return "medium";
    case SideBannerAds::Tier::All:
      break;
  }
  return "low";
}

// The game asks for the standard type only, which the network serves as a medium rectangle; it
// sits at the bottom left so that it never covers the standard banner at the top right.
BannerPosition PlacementFor(BannerType type) {
  return type == BannerType::Banner ? BannerPosition::BottomLeft : BannerPosition::Top;
}

}  // namespace

SideBannerAds::SideBannerAds() = default;
SideBannerAds::~SideBannerAds() = default;

void SideBannerAds::Awake() {
  const AdUnits::Tiers& units = AdNetwork::settings().units.mrec;
  // Units already configured are kept; only empty ones are filled from the settings, in the order
  // high, medium, low.
  if (bannerIdHigh.empty()) bannerIdHigh = units[0];
  if (bannerIdMedium.empty()) bannerIdMedium = units[1];
  if (bannerIdAll.empty()) bannerIdAll = units[2];
  Instance = this;
  AdService::UseMediumRectangle(this);
  GameObject::DontDestroyOnLoad(gameObject());
}

void SideBannerAds::OnDestroy() {
  DestroyView();
  // A component that is no longer the current one must not withdraw the registration of its
  // successor.
  if (Instance != this) return;
  Instance = nullptr;
  AdService::UseMediumRectangle(nullptr);
}

void SideBannerAds::ShowBannerMRECT() {
  AdService::ShowMediumRectangle();
}

void SideBannerAds::HideBannerMRECT() {
  AdService::HideMediumRectangle();
}

void SideBannerAds::ShowMediumRectangleView() {
  // ShowBanner takes the callback by value, so this passes a copy, and storing it back leaves the
  // waiting callback in place.
  ShowBanner(BannerPosition::TopLeftRectangle, BannerType::Banner, DisplayResult);
}

void SideBannerAds::HideMediumRectangleView() {
  // Hiding keeps the view, so the next matching request can show it without a new load.
  if (bannerAdView_) bannerAdView_->Hide();
}

// Neither flag set gives high; highFail alone gives medium; both give low. So if every load fails,
// the first request tries high, the second medium, and the third and later ones low.
SideBannerAds::Tier SideBannerAds::CurrentTier() const {
  if (!highFail) return Tier::High;
  return medFail ? Tier::All : Tier::Medium;
}

const std::string& SideBannerAds::UnitOf(Tier tier) const {
  if (tier == Tier::High) return bannerIdHigh;
  return tier == Tier::Medium ? bannerIdMedium : bannerIdAll;
}

void SideBannerAds::ShowBanner(BannerPosition requested, BannerType type,
                               AdService::BannerResult result) {
  const Tier tier = CurrentTier();
  // The low tier with no view loads at once, and its request keeps whatever result was waiting.
  if (tier != Tier::All || bannerAdView_) DisplayResult = std::move(result);
  if (ReuseView(requested, type)) return;
  LoadTier(tier, requested, type);
}

bool SideBannerAds::ReuseView(BannerPosition requested, BannerType type) {
  // Tier plays no part in the match: a view that exists stays in use until a failed load, a
  // different position or type, or the component's end destroys it.
  if (!bannerAdView_ || requested != position || type != bannerType) return false;
  Log::Write("SideBannerAds: showing the medium rectangle");
  bannerAdView_->Show();
  Report(true);
  return true;
}

void SideBannerAds::LoadTier(Tier tier, BannerPosition requested, BannerType type) {
  if (tier == Tier::High) highFail = false;
  if (tier == Tier::Medium) medFail = false;
  DestroyView();
  position = requested;
  bannerType = type;
  // TopLeftRectangle is the one position that gets a view. For others the old view is already gone
  // and none replaces it.
  if (requested != BannerPosition::TopLeftRectangle) {
    Log::Write("SideBannerAds: no banner view for that position");
    return;
  }
  Log::Write(std::string("SideBannerAds: loading the ") + TierName(tier) + " tier (" +
             UnitOf(tier) + ")");
  // The requested position serves for matching and reporting, while PlacementFor decides where the
  // view sits: a Banner asked for at TopLeftRectangle appears at BottomLeft.
  bannerAdView_ = std::make_unique<BannerView>(
      UnitOf(tier), SizeForBannerType(type, AdSize::MediumRectangle()), PlacementFor(type));
  bannerAdView_->onBannerAdLoaded.Add(this, [this] { OnLoaded(); });
  bannerAdView_->onBannerAdLoadFailed.Add(
      this, [this, tier](const AdError& error) { OnFailedToLoad(tier, error); });
  bannerAdView_->Load(AdRequest{});
}

void SideBannerAds::OnLoaded() {
  Log::Write("SideBannerAds: the medium rectangle has loaded");
  Report(true);
}

void SideBannerAds::OnFailedToLoad(Tier tier, const AdError& error) {
  if (tier == Tier::High) highFail = true;
  if (tier == Tier::Medium) medFail = true;
  Log::Write(std::string("SideBannerAds: the ") + TierName(tier) + " tier failed to load (error: " +
             error.message + ", response info: " + error.responseInfo + ")");
  // Flags and view are settled before the report, because the callback may ask again at once. With
  // the failed view still present, ReuseView would match it instead of letting the next tier load.
  DestroyView();
  Report(false);
}

void SideBannerAds::DestroyView() {
  if (!bannerAdView_) return;
  // The handlers capture this, so they are removed before the view is released.
  bannerAdView_->onBannerAdLoaded.Remove(this);
  bannerAdView_->onBannerAdLoadFailed.Remove(this);
  bannerAdView_.reset();
}

void SideBannerAds::Report(bool shown) {
  if (!DisplayResult) return;
  // Cleared first: the callback may ask for the banner again.
  AdService::BannerResult result = std::move(DisplayResult);
  // A move does not promise to leave its source empty, and the check above relies on that to
  // report each stored callback once.
  DisplayResult = nullptr;
  result(shown, position, bannerType);
}

void SideBannerAds::Describe(ClassBuilder<SideBannerAds>& c) {
  c.TS_STATIC_FIELDS(SideBannerAds, Instance)
      .TS_FIELDS(SideBannerAds, bannerIdHigh, bannerIdMedium, bannerIdAll, highFail, medFail)
      .TS_OPS(SideBannerAds, ShowBannerMRECT, HideBannerMRECT);
}

}  // namespace ts
