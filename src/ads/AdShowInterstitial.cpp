#include "ads/AdShowInterstitial.h"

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
    AdService::UseNotice(this);
    GameObject::DontDestroyOnLoad(gameObject());
    return;
  }
  // Every screen carries one so that whichever scene starts first has it; the copies that come
  // later would pile up across scene changes, so they go.
  if (instance != this) GameObject::Destroy(gameObject());
}

void AdShowInterstitial::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  AdService::UseNotice(nullptr);
}

void AdShowInterstitial::Show_Interstitial(bool mrec) {
  // Readiness is asked once, here; the advert follows the notice without asking again.
  if (AdService::IsInterstitialReady()) {
    StartCoroutine(InterstitialSequence(mrec));
  } else if (mrec) {
    AdService::ShowMediumRectangle();
  }
}

Sequence AdShowInterstitial::InterstitialSequence(bool mrec) {
  SetShown(adShowPanel, true);
  co_await WaitRealtime(0.8);
  SetShown(adShowPanel, false);
  AdService::ShowInterstitial();
  if (mrec) AdService::ShowMediumRectangle();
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

void AdShowInterstitial::Describe(ClassBuilder<AdShowInterstitial>& c) {
  c.TS_STATIC_FIELDS(AdShowInterstitial, instance)
      .TS_FIELDS(AdShowInterstitial, adShowPanel, adShowPanelopen)
      .TS_OPS(AdShowInterstitial, Show_Interstitial, Show_Appopen);
}

}  // namespace ts
