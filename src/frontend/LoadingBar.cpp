#include "frontend/LoadingBar.h"

#include <cmath>

#include "platform/ads/AdService.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ts {

std::string PercentOfFill(float fill) {
  // lrint rounds in the default mode, to nearest with halves to the even neighbour.
  return std::to_string(std::lrint(fill * 100.0f)) + "%";
}

void ShowPercent(Text* label, const Image* fill) {
  if (label != nullptr && fill != nullptr) label->text = PercentOfFill(fill->fillAmount);
}

void LoadingBar::OnEnable() {
  AdService::ShowMediumRectangle();
}

void LoadingBar::Update() {
  ShowPercent(percentTxt, fillImg);
}

void LoadingBar::OnDisable() {
  AdService::HideMediumRectangle();
}

void LoadingBar::Describe(ClassBuilder<LoadingBar>& c) {
  c.TS_FIELDS(LoadingBar, percentTxt, fillImg);
}

}  // namespace ts
