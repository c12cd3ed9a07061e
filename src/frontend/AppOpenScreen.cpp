#include "frontend/AppOpenScreen.h"

#include "ads/AdShowInterstitial.h"

namespace ts {

void AppOpenScreen::OnApplicationPause(bool paused) {
  if (!paused && AppOpenOnReturn()) AdShowInterstitial::OnGameResumed();
}

}  // namespace ts
