#include "ads/AdShowInterstitial.h"

#include "ads/SideBannerAds.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace ts {

AdShowInterstitial* AdShowInterstitial::instance = nullptr;

namespace {
void SetShown(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}
}  // namespace

void AdShowInterstitial::Awake() {
  if (instance == nullptr) {
    instance = this;
    GameObject::DontDestroyOnLoad(gameObject());
    return;
  }
  // Every screen carries one so that whichever scene starts first has it; the copies that come
  // later would pile up across scene changes, so they go.
  if (instance != this) GameObject::Destroy(gameObject());
}

void AdShowInterstitial::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdShowInterstitial::Show_Interstitial(bool mrec) {
  // Readiness is asked once, here; the advert follows the notice without asking again.
  if (AdService::IsInterstitialReady()) {
    StartCoroutine(InterstitialSequence(mrec));
  } else if (mrec) {
    SideBannerAds::Show();
  }
}

Sequence AdShowInterstitial::InterstitialSequence(bool mrec) {
  SetShown(adShowPanel, true);
  co_await WaitRealtime(0.8);
  SetShown(adShowPanel, false);
  AdService::ShowInterstitial();
  if (mrec) SideBannerAds::Show();
}

void AdShowInterstitial::Show_Appopen() {
  if (AdService::IsAppOpenAdLoaded()) StartCoroutine(AppOpenSequence());
}

Sequence AdShowInterstitial::AppOpenSequence() {
  SetShown(adShowPanelopen, true);
  AdService::ShowAppOpenAdIfLoaded();
  co_await WaitRealtime(1.5);
  SetShown(adShowPanelopen, false);
}

void AdShowInterstitial::Request(bool mrec) {
  if (instance != nullptr) instance->Show_Interstitial(mrec);
}

void AdShowInterstitial::RequestAppOpen() {
  if (instance != nullptr) instance->Show_Appopen();
}

// Coming back from one of the game's own adverts is not coming back to the game: an app-open
// advert then would be a second advert straight after the first.
void AdShowInterstitial::OnGameResumed() {
  if (!AdService::recentAdvert() && !AdService::returningFromAdvert()) RequestAppOpen();
}

void AdShowInterstitial::Describe(ClassBuilder<AdShowInterstitial>& c) {
  c.TS_STATIC_FIELDS(AdShowInterstitial, instance)
      .TS_FIELDS(AdShowInterstitial, adShowPanel, adShowPanelopen)
      .TS_OPS(AdShowInterstitial, Show_Interstitial, Show_Appopen);
}

}  // namespace ts
