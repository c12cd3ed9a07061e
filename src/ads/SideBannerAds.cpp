#include "ads/SideBannerAds.h"

#include "platform/ads/AdService.h"
#include "platform/core/Registry.h"

namespace ts {

SideBannerAds* SideBannerAds::Instance = nullptr;

void SideBannerAds::Awake() {
  // The first one made stays in use: each screen carries a copy for when it starts first, and
  // the copies that come later go with their screen's advert object (see AdShowInterstitial).
  if (Instance != nullptr) return;
  Instance = this;
  GameObject::DontDestroyOnLoad(gameObject());
}

void SideBannerAds::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SideBannerAds::ShowBannerMRECT() {
  AdService::ShowMediumRectangle();
}

void SideBannerAds::HideBannerMRECT() {
  AdService::HideMediumRectangle();
}

void SideBannerAds::Show() {
  if (Instance != nullptr) Instance->ShowBannerMRECT();
}

void SideBannerAds::Hide() {
  if (Instance != nullptr) Instance->HideBannerMRECT();
}

void SideBannerAds::Describe(ClassBuilder<SideBannerAds>& c) {
  c.staticField(TS_NAMED(SideBannerAds, Instance))
      .op(TS_NAMED(SideBannerAds, ShowBannerMRECT))
      .op(TS_NAMED(SideBannerAds, HideBannerMRECT));
}

}  // namespace ts
