// The adverts' places on a phone with a notch: every banner, at every place, and a full-screen
// card's close control, countdown and words keep inside the screen's safe area, as the widgets
// do; with no safe area they stand where they always stood, against the screen's edges.
#include <gtest/gtest.h>

#include "device/AdvertPainter.h"
#include "platform/ads/BannerView.h"
#include "platform/ui/Canvas.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

using AdvertPainterTest = EngineFixture;

// A phone's 844 x 390 at pixel ratio 3.
constexpr glm::ivec2 kPhone{2532, 1170};

// Every place an advert's part can take on the screen, with what it is.
std::vector<std::pair<std::string, AdvertPainter::Box>> EveryPart(glm::ivec2 pixels) {
  std::vector<std::pair<std::string, AdvertPainter::Box>> parts;
  for (const AdSize size : {AdSize::Banner(), AdSize::MediumRectangle(), AdSize::SmartBanner()}) {
    for (const BannerPosition place :
         {BannerPosition::Top, BannerPosition::Bottom, BannerPosition::TopLeft,
          BannerPosition::TopRight, BannerPosition::BottomLeft, BannerPosition::BottomRight,
          BannerPosition::Center}) {
      parts.emplace_back("banner " + std::to_string(size.width) + " at place " +
                             std::to_string(static_cast<int>(place)),
                         AdvertPainter::BannerArea(size, place, pixels));
    }
  }
  parts.emplace_back("close", AdvertPainter::CloseControl(pixels));
  parts.emplace_back("countdown", AdvertPainter::Countdown(pixels));
  parts.emplace_back("title", AdvertPainter::CardTitle(pixels, {900, 130}));
  parts.emplace_back("caption", AdvertPainter::CardCaption(pixels, {400, 80}));
  return parts;
}

TEST_F(AdvertPainterTest, EveryPartKeepsInsideTheSafeAreaOfANotchOnEitherSide) {
  Canvas::SetScreenSize(glm::vec2(kPhone));
  const struct {
    const char* side;
    Canvas::SafeArea insets;
  } notches[] = {
      {"left", {141, 0, 0, 0}}, {"right", {0, 0, 141, 0}}, {"both and below", {141, 0, 141, 60}}};
  for (const auto& notch : notches) {
    SCOPED_TRACE(notch.side);
    Canvas::SetSafeArea(notch.insets);
    for (const auto& [name, box] : EveryPart(kPhone)) {
      SCOPED_TRACE(name);
      EXPECT_GE(box.min.x, notch.insets.left);
      EXPECT_LE(box.max.x, kPhone.x - notch.insets.right);
      EXPECT_LE(box.max.y, kPhone.y - notch.insets.bottom);
      EXPECT_GE(box.min.y, 0);
      EXPECT_LT(box.min.x, box.max.x);
    }
  }
  Canvas::SetSafeArea({});
  Canvas::SetScreenSize({1280, 720});
}

TEST_F(AdvertPainterTest, WithoutASafeAreaTheBannersStandAgainstTheScreensEdges) {
  Canvas::SetScreenSize(glm::vec2(kPhone));
  Canvas::SetSafeArea({});
  const AdvertPainter::Box banner =
      AdvertPainter::BannerArea(AdSize::Banner(), BannerPosition::TopRight, kPhone);
  EXPECT_FLOAT_EQ(banner.max.x, kPhone.x);
  EXPECT_FLOAT_EQ(banner.min.y, 0);
  const AdvertPainter::Box mrec =
      AdvertPainter::BannerArea(AdSize::MediumRectangle(), BannerPosition::BottomLeft, kPhone);
  EXPECT_FLOAT_EQ(mrec.min.x, 0);
  EXPECT_FLOAT_EQ(mrec.max.y, kPhone.y);
  const AdvertPainter::Box smart =
      AdvertPainter::BannerArea(AdSize::SmartBanner(), BannerPosition::Bottom, kPhone);
  EXPECT_FLOAT_EQ(smart.min.x, 0);
  EXPECT_FLOAT_EQ(smart.max.x, kPhone.x);
  Canvas::SetScreenSize({1280, 720});
}

}  // namespace
}  // namespace ts
