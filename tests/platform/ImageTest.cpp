/*
 * Loads scenes of one object with an Image and checks what the component keeps of a given value. A
 * fill amount outside 0..1 is clamped whether SetFillAmount or the scene data gives it, while an
 * unknown fill method makes the whole load fail.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"
#include "platform/ui/Image.h"

namespace ts {
namespace {

class ImageTest : public SceneFixture {};

TEST_F(ImageTest, FillAmountStaysWithinZeroAndOneFromCodeAndFromData) {
  struct Case {
    float given, kept;
  };
  const Case cases[] = {{0.4f, 0.4f}, {-0.2f, 0}, {1.5f, 1}, {NAN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    ASSERT_TRUE(Load(R"({"name": "Gauge", "components": [{"class": "Image"}]})"));
    Image* gauge = Get<Image>("Gauge");
    gauge->SetFillAmount(c.given);
    EXPECT_FLOAT_EQ(gauge->fillAmount, c.kept);
    // std::to_string writes NaN as "nan", which is no JSON number, so only the setter can be given
    // it.
    if (std::isnan(c.given)) continue;
    ASSERT_TRUE(Load(R"({"name": "Gauge", "components": [{"class": "Image", "fillAmount": )" +
                     std::to_string(c.given) + "}]}"));
    EXPECT_FLOAT_EQ(Get<Image>("Gauge")->fillAmount, c.kept);
  }
}

TEST_F(ImageTest, AnUnknownFillMethodIsRefusedWithItsPointer) {
  ASSERT_TRUE(
      Load(R"({"name": "Ring", "components": [{"class": "Image", "fillMethod": "radial"}]})"));
  EXPECT_EQ(Get<Image>("Ring")->fillMethod, "radial");
  EXPECT_FALSE(
      Load(R"({"name": "Ring", "components": [{"class": "Image", "fillMethod": "spiral"}]})"));
  // Load returns just false; the reason is read from the log.
  EXPECT_NE(LastLog().find("/objects/0/components/0/fillMethod: expected one of \"none\", "
                           "\"horizontal\", \"vertical\", \"radial\", got \"spiral\""),
            std::string::npos)
      << LastLog();
}

}  // namespace
}  // namespace ts
