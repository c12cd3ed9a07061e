// The game's side of advertising: asks the ad network whether an advert is ready and shows it.
// The network here is simulated; until it is given adverts it has none ready, so every placement
// simply shows nothing, as a real one does when it has no fill.
#pragma once

#include <functional>
#include <string>

namespace ts {

class AdService {
 public:
  enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

  static bool IsInterstitialReady();
  // Shows a loaded interstitial; one that is not ready is not shown.
  static void ShowInterstitial();
  static bool IsRewardedReady();
  // Shows a loaded rewarded video; `onClosed(completed, advertiser)` runs when it closes.
  static void ShowRewarded(std::function<void(bool, const std::string&)> onClosed);
  static void ShowBanner(BannerPosition position);
  static void HideBanner();
  // The medium-rectangle banner beside the gameplay panels.
  static void ShowMediumRectangle();
  static void HideMediumRectangle();
  static bool bannerShown();
  static bool mediumRectangleShown();

  // The simulated network's fill, for play scripts and tests: whether an interstitial or a
  // rewarded video is ready, and whether the next rewarded video is watched to the end.
  static void SetInterstitialReady(bool ready);
  static void SetRewardedReady(bool ready);
  static void SetRewardedCompletes(bool completes);

  // A new engine starts with nothing loaded and nothing shown.
  static void Reset();
};

}  // namespace ts
