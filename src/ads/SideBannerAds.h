// The medium-rectangle banner that the game shows beside its dialogs. Screens reach it through
// `Instance` with two calls, show and hide; the load cascade over its ad units is the ad
// network's business, so here it only hands the two calls to the ad service.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class SideBannerAds : public Component {
 public:
  static SideBannerAds* Instance;

  void Awake() override;
  void OnDestroy() override;

  void ShowBannerMRECT();
  void HideBannerMRECT();

  // Through `Instance` when there is one; a scene without the banner shows nothing.
  static void Show();
  static void Hide();

  static void Describe(ClassBuilder<SideBannerAds>& c);
};

}  // namespace ts
