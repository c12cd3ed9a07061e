/*
 * Shows a randomly picked house advert with the game paused behind it. ShowCustomAds picks the
 * index, opens the panel, starts the timer for the close control and stops time. Cross and OpenUrl
 * both end in Close, which starts time again, and the index kept in rand ties the picture shown to
 * the link opened.
 */
#include "ads/CustomAdsController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Links.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace ts {

CustomAdsController* CustomAdsController::instance = nullptr;

void CustomAdsController::OnEnable() {
  instance = this;
}

void CustomAdsController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void CustomAdsController::ShowCustomAds() {
  // Pictures and links go in pairs; a scene that has none has nothing to promote.
  if (AdSprites.empty() || AdSprites.size() != AdsUrl.size()) {
    Log::Write("House advert: the pictures and their links do not pair up");
    return;
  }
  rand = Random::Range(0, static_cast<int>(AdSprites.size()));
  Log::Write("House advert: picture " + std::to_string(rand));
  if (CustomAdsPanel != nullptr) CustomAdsPanel->SetActive(true);
  if (BannerAdImage != nullptr) BannerAdImage->sprite = AdSprites[rand];
  // The wait counts real time, so the zero time scale set next does not hold it up.
  StartCoroutine(ShowCloseControl());
  Time::SetTimeScale(0);
}

Sequence CustomAdsController::ShowCloseControl() {
  co_await WaitRealtime(kCloseDelay);
  if (CrossBtn != nullptr) CrossBtn->SetActive(true);
}

void CustomAdsController::Cross() {
  Close();
}

void CustomAdsController::OpenUrl() {
  // The range check covers a call with no links configured: rand is 0, nothing opens, and the
  // panel still closes.
  if (rand >= 0 && rand < static_cast<int>(AdsUrl.size())) Links::Open(AdsUrl[rand]);
  Close();
}

void CustomAdsController::Close() {
  // Time returns to 1 whatever the scale was before the advert.
  Time::SetTimeScale(1);
  if (CustomAdsPanel != nullptr) CustomAdsPanel->SetActive(false);
}

void CustomAdsController::Describe(ClassBuilder<CustomAdsController>& c) {
  c.TS_STATIC_FIELDS(CustomAdsController, instance)
      .TS_FIELDS(CustomAdsController, CustomAdsPanel, CrossBtn, BannerAdImage, AdSprites, AdsUrl,
                 rand)
      .TS_OPS(CustomAdsController, ShowCustomAds, Cross, OpenUrl);
}

}  // namespace ts
