/*
 * Holds one grade in static fields shared by all, starting at the same neutral values that Clear
 * puts back, so the two lists must change together.
 */
#include "platform/render/ColorGrade.h"

#include "platform/core/Registry.h"

namespace ts {

glm::vec4 ColorGrade::sunTint{1, 1, 1, 1};
float ColorGrade::sunScale = 1;
glm::vec4 ColorGrade::ambientTint{1, 1, 1, 1};
float ColorGrade::viewDistance = 0;

void ColorGrade::Clear() {
  sunTint = {1, 1, 1, 1};
  sunScale = 1;
  ambientTint = {1, 1, 1, 1};
  viewDistance = 0;
}

void ColorGrade::Describe(ClassBuilder<ColorGrade>& c) {
  c.TS_STATIC_FIELDS(ColorGrade, sunTint, sunScale, ambientTint, viewDistance);
}

}  // namespace ts
