// Puts a short notice on the screen before a full-screen advert. Every screen asks for its
// interstitials through the shared `instance`, which lives from its first start to the end of the
// program.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class AdShowInterstitial : public Component {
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

  // Through `instance` when there is one; a scene without it shows nothing.
  static void Request(bool mrec);
  static void RequestAppOpen();
  // The rule of every screen when the game comes back from the background: the app-open advert,
  // unless a full-screen advert was asked for within the last 15 s or the game is coming back
  // from one of its own full-screen adverts.
  static void OnGameResumed();

  static void Describe(ClassBuilder<AdShowInterstitial>& c);

 private:
  Sequence InterstitialSequence(bool mrec);
  Sequence AppOpenSequence();
};

}  // namespace ts
