#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"

namespace ts {

void Image::SetFillAmount(float amount) {
  // NaN would draw nothing or everything depending on the renderer; it reads as empty.
  fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Describe(ClassBuilder<Image>& c) {
  c.field("color", &Image::color)
      .field("sprite", &Image::sprite)
      .field("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
      .field("fillMethod", &Image::fillMethod, {"none", "horizontal", "vertical", "radial"})
      .field("raycastTarget", &Image::raycastTarget);
}

}  // namespace ts
