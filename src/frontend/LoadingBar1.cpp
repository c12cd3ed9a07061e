/*
 * Polls the bar's fill each frame, so 0.42 reads as 42% without the filling code calling it; a
 * missing label or image is skipped.
 */
#include "frontend/LoadingBar1.h"

#include "frontend/LoadingBar.h"
#include "platform/ads/AdService.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ts {

void LoadingBar1::Update() {
  ShowPercent(percentTxt, fillImg);
}

void LoadingBar1::OnDisable() {
  AdService::HideMediumRectangle();
}

void LoadingBar1::Describe(ClassBuilder<LoadingBar1>& c) {
  c.TS_FIELDS(LoadingBar1, percentTxt, fillImg);
}

}  // namespace ts
