// Puts a short notice on the screen before a full-screen advert. The shared `instance`, which
// lives from its first start to the end of the program, is the ad service's notice: screens ask
// the ad service (AdService::RequestInterstitial), never this component.
#pragma once

#include "platform/ads/AdService.h"
#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class AdShowInterstitial : public Component, public AdService::NoticeBackend {
 public:
  static AdShowInterstitial* instance;

  GameObject* adShowPanel = nullptr;      // shown for 0.8 s before an interstitial
  GameObject* adShowPanelopen = nullptr;  // shown while the app-open advert opens

  void Awake() override;
  void OnDestroy() override;

  // With an interstitial ready: the notice, 0.8 s of real time, the advert, then the medium
  // rectangle when `mrec`. With none ready only the medium rectangle, when `mrec`.
  void Show_Interstitial(bool mrec);

  // With an app-open advert loaded: its notice for 1.5 s of real time while it opens. With none,
  // nothing.
  void Show_Appopen();

  void ShowInterstitialWithNotice(bool mrec) override { Show_Interstitial(mrec); }
  void ShowAppOpenWithNotice() override { Show_Appopen(); }

  static void Describe(ClassBuilder<AdShowInterstitial>& c);

 private:
  Sequence InterstitialSequence(bool mrec);
  Sequence AppOpenSequence();
};

}  // namespace ts
