#include "frontend/LoadingBar1.h"

#include "ads/SideBannerAds.h"
#include "frontend/LoadingBar.h"
#include "platform/Image.h"
#include "platform/Text.h"

namespace ts {

void LoadingBar1::Update() {
  ShowPercent(percentTxt, fillImg);
}

void LoadingBar1::OnDisable() {
  SideBannerAds::Hide();
}

void LoadingBar1::Describe(ClassBuilder<LoadingBar1>& c) {
  c.field("percentTxt", &LoadingBar1::percentTxt).field("fillImg", &LoadingBar1::fillImg);
}

}  // namespace ts
