// An app-open advert of the ad network: shown when the player comes back to the game. It is
// loaded for a screen orientation; its shown, dismissed and failed-to-show events are the
// opened, closed and failed-to-show events of every full-screen advert.
#pragma once

#include "platform/ads/FullScreenAd.h"

namespace ts {

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, AutoRotation };

class AppOpenAd : public FullScreenAd {
 public:
  AppOpenAd(std::string unit, ScreenOrientation orientation)
      : FullScreenAd(AdKind::AppOpen, std::move(unit)), orientation_(orientation) {}

  ScreenOrientation orientation() const { return orientation_; }

 private:
  ScreenOrientation orientation_;
};

}  // namespace ts
