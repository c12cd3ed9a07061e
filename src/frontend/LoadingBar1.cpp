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
  c.field(TS_NAMED(LoadingBar1, percentTxt)).field(TS_NAMED(LoadingBar1, fillImg));
}

}  // namespace ts
