/*
 * Going to the background does nothing; a return first asks AppOpenOnReturn.
 */
#include "frontend/AppOpenScreen.h"

#include "platform/ads/AdService.h"

namespace ts {

void AppOpenScreen::OnApplicationPause(bool paused) {
  if (!paused && AppOpenOnReturn()) AdService::OnGameResumed();
}

}  // namespace ts
