/*
 * Checks that UiPainter::PressedTint changes a colour's brightness visibly while keeping its alpha
 * and staying within 0 to 1.
 */
#include <gtest/gtest.h>

#include "device/UiPainter.h"

namespace ts {
namespace {

// Weighs the channels by the Rec. 709 factors, which add up to 1, so white gives 1 and black 0.
float Luminance(glm::vec4 c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

TEST(UiPainterTest, AHeldButtonStandsOutOnLightAndDarkColoursAlike) {
  const struct {
    const char* what;
    glm::vec4 color;
  } cases[] = {{"white", {1, 1, 1, 1}},
               {"black", {0, 0, 0, 1}},
               {"night blue", {0.05f, 0.08f, 0.2f, 1}},
               {"menu blue", {0.2f, 0.5f, 0.9f, 1}},
               {"yellow", {1, 0.85f, 0.2f, 1}},
               {"mid grey", {0.45f, 0.45f, 0.45f, 0.8f}}};
  for (const auto& c : cases) {
    const glm::vec4 held = UiPainter::PressedTint(c.color);
    // The change may go either way, since white can only get darker and black only lighter.
    EXPECT_GT(std::fabs(Luminance(held) - Luminance(c.color)), 0.15f) << c.what;
    EXPECT_EQ(held.a, c.color.a) << c.what << " keeps its opacity";
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(held[i], 0.0f) << c.what;
      EXPECT_LE(held[i], 1.0f) << c.what;
    }
  }
}

}  // namespace
}  // namespace ts
