#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ts {
namespace {

using Rect = RectTransform::Rect;

class RectTransformTest : public SceneFixture {
 protected:
  // A 1280 x 720 canvas holding a 400 x 200 panel at the bottom left, and `child` inside it.
  RectTransform* Layout(const std::string& child) {
    // `child` is spliced in as further JSON members of the child's RectTransform; when it is empty
    // no comma is written and the component keeps its defaults.
    EXPECT_TRUE(Load(R"({"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"class": "RectTransform", "anchorMin": [0, 0],
         "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 50], "sizeDelta": [400, 200]}],
       "children": [{"name": "Child", "components": [{"class": "RectTransform")" +
                     (child.empty() ? "" : ", " + child) + R"(}]}]}]})"))
        << LastLog();
    return Get<RectTransform>("Canvas/Panel/Child");
  }
};

void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max) {
  EXPECT_FLOAT_EQ(r.min.x, min.x);
  EXPECT_FLOAT_EQ(r.min.y, min.y);
  EXPECT_FLOAT_EQ(r.max.x, max.x);
  EXPECT_FLOAT_EQ(r.max.y, max.y);
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeLayOutWithinTheParentRect) {
  // The panel covers x 100..500, y 50..250 of the canvas.
  struct Case {
    const char* what;
    const char* fields;
    glm::vec2 min, max;
  };
  // The size is the span between the anchors plus sizeDelta, and the pivot is placed at its own
  // fraction of that span plus anchoredPosition. In the last case the anchors fall at x 200 and
  // 400, the width is 200 + 10 = 210 and the left edge is 200 + 5 = 205, which gives 205..415.
  const Case cases[] = {
      {"defaults: 100 x 100 centred", "", {250, 100}, {350, 200}},
      {"point anchor at the top right, pivot there too",
       R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [50, 20])",
       {450, 230},
       {500, 250}},
      {"moved from the centre",
       R"("anchoredPosition": [-20, 10], "sizeDelta": [40, 40])",
       {260, 140},
       {300, 180}},
      {"stretched over the parent",
       R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
       {100, 50},
       {500, 250}},
      {"stretched with a 10 unit margin",
       R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20])",
       {110, 60},
       {490, 240}},
      {"stretched across, fixed height at the bottom",
       R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 30])",
       {100, 50},
       {500, 80}},
      {"stretched with the pivot off centre and moved",
       R"("anchorMin": [0.25, 0], "anchorMax": [0.75, 1], "pivot": [0, 0], "anchoredPosition": [5, 0],
          "sizeDelta": [10, 0])",
       {205, 50},
       {415, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* rect = Layout(c.fields);
    ASSERT_NE(rect, nullptr);
    ExpectRect(rect->CanvasRect(), c.min, c.max);
  }
}

TEST_F(RectTransformTest, TheScreenRectScalesByTheCanvasAndTurnsYDown) {
  RectTransform* rect = Layout(R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])");
  // Canvas y runs up and screen y runs down, so the panel's 50..250 becomes 720 - 250 = 470 to 720
  // - 50 = 670.
  ExpectRect(rect->ScreenRect(), {100, 470}, {500, 670});
  // Twice the reference height, a wider aspect: scale 2, and the canvas is 1600 x 720 units.
  Canvas::SetScreenSize({3200, 1440});
  EXPECT_FLOAT_EQ(Get<Canvas>("Canvas")->scaleFactor(), 2);
  ExpectRect(rect->ScreenRect(), {200, 940}, {1000, 1340});
  // A widget anchored to the right edge follows the wider screen.
  Get<RectTransform>("Canvas/Panel")->anchorMin = {1, 0};
  Get<RectTransform>("Canvas/Panel")->anchorMax = {1, 0};
  // The panel's anchor is now at x 1600, and its offset of 100 puts the left edge at 1700.
  ExpectRect(rect->CanvasRect(), {1700, 50}, {2100, 250});
}

TEST_F(RectTransformTest, ASafeAreaKeepsWidgetsClearOfTheInsetsAndBackdropsCoverThem) {
  // A phone's 2532 x 1170 with a 141 px notch on the left and rounded corners (40 px) at the
  // bottom: the canvas lies in the 2391 x 1130 safe part, scaled by 1130 / 720.
  ASSERT_NE(Layout(""), nullptr);
  Canvas::SetScreenSize({2532, 1170});
  Canvas::SetSafeArea({141, 0, 0, 40});
  const float scale = 1130.0f / 720;
  EXPECT_FLOAT_EQ(Get<Canvas>("Canvas")->scaleFactor(), scale);
  RectTransform* panel = Get<RectTransform>("Canvas/Panel");
  ExpectRect(panel->ScreenRect(), {141 + 100 * scale, 1130 - 250 * scale},
             {141 + 500 * scale, 1130 - 50 * scale});
  // Anchored to the right edge: its right side is the screen's (no inset there).
  panel->anchorMin = panel->anchorMax = panel->pivot = {1, 0};
  panel->anchoredPosition = {0, 0};
  EXPECT_FLOAT_EQ(panel->ScreenRect().max.x, 2532);
  // Stretched over the whole canvas: a backdrop reaches every edge of the screen.
  panel->anchorMin = {0, 0};
  panel->anchorMax = {1, 1};
  panel->sizeDelta = {0, 0};
  ExpectRect(panel->ScreenRect(), {0, 0}, {2532, 1170});
  // Insets that would leave less than half the screen, or negative ones, are refused.
  Canvas::SetSafeArea({1300, 0, 0, 0});
  EXPECT_FLOAT_EQ(Canvas::safeArea().left, 0);
  Canvas::SetSafeArea({-5, 0, 0, 0});
  EXPECT_FLOAT_EQ(Canvas::safeArea().left, 0);
  // A new engine starts with none.
  Canvas::SetSafeArea({47, 0, 47, 0});
  engine_.reset();
  engine_ = std::make_unique<Engine>(data_.str());
  EXPECT_FLOAT_EQ(Canvas::safeArea().right, 0);
}

TEST_F(RectTransformTest, ScreenSizeBelongsToTheEngineAndRefusesNonsense) {
  // A width of 0 is refused and the earlier size stays.
  Canvas::SetScreenSize({0, 720});
  EXPECT_EQ(Canvas::screenSize(), glm::vec2(1280, 720));
  Canvas::SetScreenSize({640, 480});
  EXPECT_EQ(Canvas::screenSize(), glm::vec2(640, 480));
  // The old engine is destroyed before the new one is made; assigning directly would have both
  // alive for a moment.
  engine_.reset();
  engine_ = std::make_unique<Engine>(data_.str());
  EXPECT_EQ(Canvas::screenSize(), glm::vec2(1280, 720));
}

TEST_F(RectTransformTest, Vector2FieldsNeedTwoNumbers) {
  EXPECT_FALSE(
      Load(R"({"name": "W", "components": [{"class": "RectTransform", "pivot": [0, 1, 2]}]})"));
  EXPECT_NE(LastLog().find("/objects/0/components/0/pivot: expected an array of 2 numbers"),
            std::string::npos)
      << LastLog();
}

}  // namespace
}  // namespace ts
