// The layout check on small canvases: each kind of fault it names, and the layouts it must pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestScene.h"
#include "device/LayoutCheck.h"
#include "device/TextMeasure.h"
#include "platform/ui/Canvas.h"

namespace ts {
namespace {

// A widget on a 1280 x 720 canvas, by its centre and size in canvas units (y up).
std::string Widget(const std::string& name, glm::vec2 at, glm::vec2 size, const std::string& parts,
                   const std::string& children = "") {
  // to_string writes a float as 640.000000, which JSON takes as a number. Both anchors are at the
  // parent's lower-left corner, so a child's centre counts from there: a label at (100, 40) sized
  // 200 by 80 exactly fills a button of that size.
  const auto n = [](float v) { return std::to_string(v); };
  return R"({"name": ")" + name +
         R"(", "components": [{"class": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [0, 0], "anchoredPosition": [)" +
         n(at.x) + "," + n(at.y) + R"(], "sizeDelta": [)" + n(size.x) + "," + n(size.y) + "]}" +
         parts + "], \"children\": [" + children + "]}";
}
// This and the other parts start with a comma because Widget puts them straight after its
// RectTransform entry.
const std::string kButton = R"(, {"class": "Image"}, {"class": "Button"})";
std::string Picture(float alpha) {
  return R"(, {"class": "Image", "color": [0, 0, 0, )" + std::to_string(alpha) + "]}";
}
std::string Label(const std::string& text, int size) {
  return R"(, {"class": "Text", "text": ")" + text + R"(", "fontSize": )" + std::to_string(size) +
         "}";
}
// Left open inside its children list: the caller adds widgets and closes it with "]}". The anchors
// run from corner to corner with no extra size, so it fills the canvas at every shape. At an alpha
// of 0.6 what lies beneath still counts as seen.
const std::string kDim = R"({"name": "Dim", "components": [{"class": "RectTransform",
    "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"class": "Image", "color": [0, 0, 0, 0.6], "raycastTarget": true}], "children": [)";
// The same backdrop at an alpha of 0.95, which the check has to treat as hiding what lies beneath,
// so a button under it gives no fault.
const std::string kOpaqueDim = R"({"name": "Dim", "components": [{"class": "RectTransform",
    "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"class": "Image", "color": [0, 0, 0, 0.95], "raycastTarget": true}], "children": [)";

// Shares its name with the Canvas class. A plain call finds this function, while a name before ::
// is looked up among types and namespaces only, so Canvas::SetScreenSize still means the class.
std::string Canvas(const std::string& widgets) {
  return R"([{"name": "Canvas", "components": [{"class": "Canvas"}], "children": [)" + widgets +
         "]}]";
}

class LayoutCheckTest : public DeviceTestScene {
 protected:
  // Leaves out the list of screens, so the check runs at its default shapes: 16:9, 19.5:9 and 4:3,
  // in that order. It returns a value, where gtest's ASSERT macros cannot be used, so failures are
  // recorded and it carries on.
  std::vector<std::string> Faults(const std::string& widgets) {
    EXPECT_TRUE(Load(Canvas(widgets)));
    std::string error;
    // One test calls this for many layouts, so the measurer is set up on the first call and then
    // reused.
    if (!measure_.ready() && !measure_.Init(error)) ADD_FAILURE() << error;
    return LayoutCheck(measure_).Check(*engine_, false);
  }
  static std::string Joined(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
  }
  TextMeasure measure_;
};

// Each string need only be part of the reported fault, so the first shape can be spelled out in
// full and the others named briefly.
struct Case {
  const char* what;
  std::string widgets;
  std::vector<std::string> faults;  // each names one fault, in the order reported; none: passes
};

TEST_F(LayoutCheckTest, NamesEachFaultByElementPanelAndScreenShape) {
  // Sizes are judged after scaling: at 4:3 the screen is 960 wide for a 1280 canvas, so a 120x60
  // button becomes 90x45 and falls below 48 there alone. The cut button spans heights 160 to 240
  // and the card starts at 230, so an overlap of 10 units is enough to report.
  const std::vector<Case> cases = {
      {"a text wider than its box, at every shape",
       Widget("Sign", {640, 360}, {120, 40}, Label("STATION AHEAD: SLOW DOWN", 24)),
       {"at 16:9 (1280x720): Canvas/Sign (panel Canvas/Sign): text \"STATION AHEAD: SLOW DOWN\" is "
        "370x28 at 24 px, larger than its box 120x40",
        "at 19.5:9", "at 4:3"}},
      {"a text that fits", Widget("Sign", {640, 360}, {400, 40}, Label("SLOW DOWN", 24)), {}},
      {"a button too small at a tablet's scale only",
       Widget("Horn", {640, 200}, {120, 60}, kButton),
       {"at 4:3 (960x720): Canvas/Horn (panel Canvas/Horn): control is 90x45, smaller than 48x48"}},
      {"a slider whose thumb is too thin",
       Widget("Tilt", {640, 200}, {260, 36},
              R"(, {"class": "Image"}, {"class": "Slider", "value": 0.5})"),
       {"at 16:9 (1280x720): Canvas/Tilt (panel Canvas/Tilt): control is 260x36",
        "slider thumb is 36x36", "at 19.5:9", "slider thumb", "at 4:3", "slider thumb"}},
      {"a button cut by a picture drawn over part of it",
       Widget("Play", {640, 200}, {200, 80}, kButton) + "," +
           Widget("Card", {640, 380}, {600, 300}, Picture(1)),
       {"16:9 (1280x720): Canvas/Play (panel Canvas/Play): control is cut by Canvas/Card", "19.5:9",
        "4:3"}},
      {"a button hidden under an opaque dialog",
       Widget("Play", {640, 200}, {200, 80}, kButton) + "," + kOpaqueDim +
           Widget("Card", {640, 380}, {600, 300}, Picture(1)) + "]}",
       {}},
      {"a button seen through a dim backdrop, cut by its card",
       Widget("Play", {640, 200}, {200, 80}, kButton) + "," + kDim +
           Widget("Card", {640, 380}, {600, 300}, Picture(1)) + "]}",
       {"Canvas/Play (panel Canvas/Play): control is cut by Canvas/Dim/Card", "Canvas/Play",
        "Canvas/Play"}},
      {"a title seen through a dim backdrop under another title",
       Widget("Done", {640, 600}, {600, 80}, Label("LEVEL COMPLETE", 48)) + "," + kDim +
           Widget("Rate", {640, 600}, {600, 80}, Label("Enjoying it?", 48)) + "]}",
       {"Canvas/Done (panel Canvas/Done): text \"LEVEL COMPLETE\" has Canvas/Dim/Rate printed over",
        "19.5:9", "4:3"}},
      {"a caption half on another control's picture",
       Widget("Icon", {600, 300}, {60, 60}, Picture(1)) + "," +
           Widget("Caption", {640, 300}, {200, 40}, Label("Tilt sensitivity", 24)),
       {"Canvas/Caption (panel Canvas/Caption): text \"Tilt sensitivity\" lies half on Canvas/Icon",
        "19.5:9", "4:3"}},
      {"a label on its own button",
       Widget("Ok", {640, 300}, {200, 80}, kButton,
              Widget("Label", {100, 40}, {200, 80}, Label("OK", 24))),
       {}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> faults = Faults(c.widgets);
    SCOPED_TRACE(std::string(c.what) + "\n" + Joined(faults));
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(faults.size(), c.faults.size());
    for (size_t i = 0; i < faults.size(); ++i) {
      EXPECT_NE(faults[i].find(c.faults[i]), std::string::npos) << "wanted: " << c.faults[i];
    }
  }
}

// The button spans 4 to 76 across and 644 to 716 up, so it just fits a plain 1560x720 screen but
// not one with insets of 44. The two screens differ in nothing else, so the fault must come from
// the insets.
TEST_F(LayoutCheckTest, KeepsControlsInsideASafeArea) {
  ASSERT_TRUE(Load(Canvas(Widget("Back", {40, 680}, {72, 72}, kButton))));
  std::string error;
  ASSERT_TRUE(measure_.Init(error)) << error;
  const LayoutCheck::Screen plain{"19.5:9", {1560, 720}};
  const LayoutCheck::Screen notched{"19.5:9", {1560, 720}, {44, 0, 44, 21}};
  EXPECT_TRUE(LayoutCheck(measure_).Check(*engine_, false, {plain}).empty());
  const std::vector<std::string> faults = LayoutCheck(measure_).Check(*engine_, false, {notched});
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(
      faults[0].find("Canvas/Back (panel Canvas/Back): control runs off the screen's safe area"),
      std::string::npos)
      << faults[0];
}

// The screen size is static and shared by every canvas, and the check changes it to try each
// shape. 844x390 is none of those shapes, so a size left over from the check would show.
TEST_F(LayoutCheckTest, PutsTheScreenSizeBackAfterwards) {
  Canvas::SetScreenSize({844, 390});
  Faults(Widget("Ok", {640, 300}, {200, 80}, kButton));
  EXPECT_EQ(Canvas::screenSize(), glm::vec2(844, 390));
}

}  // namespace
}  // namespace ts
