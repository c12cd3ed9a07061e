/*
 * Sends presses, moves and releases at screen points to widgets loaded from scene text, and checks
 * which of them react. The text helpers build canvases, buttons and images; their callbacks name
 * the Receiver object, whose recorder keeps the calls in order until Take reads them. PointerInput
 * is static and tells pointers apart by id, and a press ties a pointer to a widget until its
 * release. Tests therefore send down, move and up in that order, with no frame needed between
 * them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SceneFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace ts {
namespace {

using Strings = std::vector<std::string>;

// Widgets in scene text: a button that writes Word(name) when clicked, and a plain image.
std::string ButtonAt(const std::string& name, glm::vec2 at, const std::string& children = "") {
  // The name is pasted into the JSON as it stands and serves both as the object's name and as the
  // word recorded, so it must need no escaping. Several children are joined by commas in the
  // caller's text.
  return R"({"name": ")" + name + R"(", "components": [
      {"class": "RectTransform", "anchoredPosition": [)" +
         std::to_string(at.x) + ", " + std::to_string(at.y) + R"(]},
      {"class": "Button", "onClick": [{"op": "Word", "target": "Receiver", "arg": ")" +
         name + R"("}]}], "children": [)" + children + "]}";
}
// The extra text goes straight after the Image class name, so it must begin with its own comma.
std::string ImageAt(const std::string& name, glm::vec2 at, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "components": [
      {"class": "RectTransform", "anchoredPosition": [)" +
         std::to_string(at.x) + ", " + std::to_string(at.y) + R"(]},
      {"class": "Image")" +
         extra + "}]}";
}
std::string CanvasOf(const std::string& name, int order, const std::string& children) {
  return R"({"name": ")" + name + R"(", "components": [{"class": "Canvas", "sortingOrder": )" +
         std::to_string(order) + R"(}], "children": [)" + children + "]}";
}
const char* kReceiver = R"({"name": "Receiver", "components": [{"class": "TestRecorder"}]})";

// The centre of the screen is canvas (640, 360); a widget at anchoredPosition (0, 0) covers
// screen x 590..690, y 310..410.
constexpr glm::vec2 kCentre{640, 360};

class PointerTest : public SceneFixture {
 protected:
  // Press and release fall on the same point, so a button that takes the press gets a full click.
  void Click(glm::vec2 at, int id = 1) {
    PointerInput::PointerDown(id, at);
    PointerInput::PointerUp(id, at);
  }
};

TEST_F(PointerTest, TheTopmostWidgetUnderThePointerTakesTheClick) {
  struct Case {
    const char* what;
    std::string canvases;
    Strings clicked;
  };
  const Case cases[] = {
      {"a lone button", CanvasOf("C", 0, ButtonAt("Go", {0, 0})), {"Word(Go)"}},
      {"an image that receives presses drawn over the button swallows it",
       CanvasOf(
           "C", 0,
           ButtonAt("Go", {0, 0}) + "," + ImageAt("Lock", {10, 10}, R"(, "raycastTarget": true)")),
       {}},
      {"a plain image drawn over the button is decoration and lets it through",
       CanvasOf("C", 0, ButtonAt("Go", {0, 0}) + "," + ImageAt("RainDrops", {10, 10})),
       {"Word(Go)"}},
      {"an image under the button does not",
       CanvasOf("C", 0, ImageAt("Back", {0, 0}) + "," + ButtonAt("Go", {0, 0})),
       {"Word(Go)"}},
      {"an image that is no raycast target lets it through",
       CanvasOf(
           "C", 0,
           ButtonAt("Go", {0, 0}) + "," + ImageAt("Glow", {0, 0}, R"(, "raycastTarget": false)")),
       {"Word(Go)"}},
      {"an inactive overlay lets it through",
       CanvasOf("C", 0,
                ButtonAt("Go", {0, 0}) + R"(, {"name": "Panel", "active": false, "components": [
         {"class": "RectTransform", "sizeDelta": [600, 600]},
         {"class": "Image", "raycastTarget": true}]})"),
       {"Word(Go)"}},
      {"the later of two overlapping buttons",
       CanvasOf("C", 0, ButtonAt("First", {0, 0}) + "," + ButtonAt("Second", {20, 0})),
       {"Word(Second)"}},
      {"a child is over its parent",
       CanvasOf("C", 0, ButtonAt("Parent", {0, 0}, ButtonAt("Kid", {0, 0}))),
       {"Word(Kid)"}},
      {"a button's own icon passes the click up to it",
       CanvasOf("C", 0, ButtonAt("Go", {0, 0}, ImageAt("Icon", {0, 0}))),
       {"Word(Go)"}},
      {"a canvas of higher order is over one listed later",
       CanvasOf("Top", 5, ButtonAt("High", {0, 0})) + "," +
           CanvasOf("Low", 1, ButtonAt("Low", {0, 0})),
       {"Word(High)"}},
      {"nothing under the pointer", CanvasOf("C", 0, ButtonAt("Away", {400, 0})), {}},
  };
  // Each load brings a new scene with its own Receiver, so the recorder is fetched again after the
  // click. In the overlap case, Second is centred at x = 660 and covers 610 to 710, so x = 640
  // lies on both buttons and the later one wins. Away covers 990 to 1090 and is missed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Load(std::string(kReceiver) + "," + c.canvases)) << LastLog();
    Click(kCentre);
    EXPECT_EQ(recorder()->Take(), c.clicked);
  }
}

TEST_F(PointerTest, AClickIsAPressAndAReleaseOverTheSameButton) {
  ASSERT_TRUE(Load(std::string(kReceiver) + "," +
                   CanvasOf("C", 0, ButtonAt("Go", {0, 0}) + "," + ButtonAt("Other", {300, 0}))));
  Button* go = Get<Button>("C/Go");
  PointerInput::PointerDown(1, kCentre);
  EXPECT_TRUE(go->pressed());
  EXPECT_TRUE(PointerInput::IsDown(1));
  // The other button was never pressed, so the release does not click it either. Go loses its
  // pressed state without a click.
  PointerInput::PointerUp(1, {940, 360});  // released over the other button
  EXPECT_FALSE(go->pressed());
  EXPECT_FALSE(PointerInput::IsDown(1));
  EXPECT_EQ(recorder()->Take(), Strings{});

  PointerInput::PointerDown(1, kCentre);
  // Switching a button off while it is held ends the press at once, and a release right over it
  // then counts for nothing.
  go->interactable = false;
  EXPECT_FALSE(go->pressed());
  PointerInput::PointerUp(1, kCentre);
  EXPECT_EQ(recorder()->Take(), Strings{});
}

TEST_F(PointerTest, TwoPointersHoldTwoWidgetsAtOnce) {
  ASSERT_TRUE(Load(std::string(kReceiver) + "," + CanvasOf("C", 0, R"(
    {"name": "Brake", "components": [{"class": "RectTransform", "anchoredPosition": [300, 0]},
      {"class": "PointerEvents", "onPointerDown": [{"op": "Word", "target": "Receiver", "arg": "brake on"}],
                                 "onPointerUp": [{"op": "Word", "target": "Receiver", "arg": "brake off"}]}]},
    {"name": "Lever", "components": [{"class": "RectTransform", "sizeDelta": [100, 400]},
      {"class": "Slider", "direction": "vertical", "maxValue": 10,
       "onValueChanged": [{"op": "Number", "target": "Receiver"}]}]})")));
  PointerInput::PointerDown(1, {940, 360});
  PointerInput::PointerDown(2, {640, 360});
  PointerInput::PointerMove(2, {640, 160});  // the top end of the lever
  // This point is the lever's bottom end. If the widget under the finger got the move, the lever
  // would leave 10 and record a second number. Each pointer stays with the widget it pressed, so
  // the brake is also let go properly.
  PointerInput::PointerMove(1, {640, 560});  // the brake finger wanders; the lever stays
  PointerInput::PointerUp(2, {640, 160});
  EXPECT_FALSE(Get<Slider>("C/Lever")->held());
  PointerInput::PointerUp(1, {940, 360});
  // Pressing the lever in its middle records no number; the one value comes from the move to the
  // top end, which gives the maximum of 10.
  EXPECT_EQ(recorder()->Take(), (Strings{"Word(brake on)", "Number(10.0)", "Word(brake off)"}));
}

TEST_F(PointerTest, AReleaseReachesAWidgetHiddenSinceThePressButNotOneDestroyed) {
  ASSERT_TRUE(Load(std::string(kReceiver) + "," + CanvasOf("C", 0, R"(
    {"name": "Brake", "components": [{"class": "RectTransform"},
      {"class": "PointerEvents", "onPointerUp": [{"op": "Word", "target": "Receiver", "arg": "off"}]}]})")));
  PointerInput::PointerDown(1, kCentre);
  // Hiding the canvas does not break the hold. The brake still hears its release, so it cannot
  // stay on behind a hidden screen.
  Find("C")->SetActive(false);
  PointerInput::PointerUp(1, kCentre);
  EXPECT_EQ(recorder()->Take(), Strings{"Word(off)"});

  Find("C")->SetActive(true);
  PointerInput::PointerDown(1, kCentre);
  GameObject::Destroy(Find("C/Brake"));
  // The destroyed widget goes with this frame, and its press goes with it: the pointer no longer
  // counts as down even before the release arrives.
  Frames(1);
  EXPECT_FALSE(PointerInput::IsDown(1));
  PointerInput::PointerUp(1, kCentre);
  EXPECT_EQ(recorder()->Take(), Strings{});
}

TEST_F(PointerTest, PressesBelongToTheEngineThatSawThem) {
  ASSERT_TRUE(Load(std::string(kReceiver) + "," + CanvasOf("C", 0, ButtonAt("Go", {0, 0}))));
  PointerInput::PointerDown(1, kCentre);
  ASSERT_TRUE(PointerInput::IsDown(1));
  // The old engine is gone before the new one is made. PointerInput's functions are static, so
  // this shows that the press was not kept in state shared by both engines.
  engine_.reset();
  engine_ = std::make_unique<Engine>(data_.str());
  EXPECT_FALSE(PointerInput::IsDown(1));
}

}  // namespace
}  // namespace ts
