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
  c.TS_FIELDS(Image, color, sprite)
      .field(TS_NAMED(Image, fillAmount), &Image::SetFillAmount)
      .field(TS_NAMED(Image, fillMethod), {"none", "horizontal", "vertical", "radial"})
      .TS_FIELDS(Image, raycastTarget);
}

}  // namespace ts
