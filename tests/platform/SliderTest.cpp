/*
 * Loads small JSON scenes holding a slider and checks how its value is fitted, who hears of a
 * change, and how presses and drags act on it. SceneFixture supplies the loading, lookup and log
 * helpers. Most tests go through LoadLever, which also puts a TestRecorder in the scene; wired
 * operations leave their names and arguments there, and the tests read them back with Take. Scenes
 * that must fail to load are checked by the error text in the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SceneFixture.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Slider.h"

namespace ts {
namespace {

using Strings = std::vector<std::string>;

// Adds a ready-made scene for one slider to the shared fixture; tests that need a different layout
// call Load themselves.
class SliderTest : public SceneFixture {
 protected:
  // A receiver and a slider whose value-changed and pointer events are wired to it.
  void LoadLever(const std::string& sliderFields) {
    // The fields are spliced in after a comma, so they must be at least one JSON member without
    // surrounding braces. ASSERT_TRUE needs a function that returns void, which is why the slider
    // is handed over in lever_.
    ASSERT_TRUE(Load(R"({"name": "Receiver", "components": [{"class": "TestRecorder"}]},
      {"name": "Lever", "components": [{"class": "RectTransform"},
        {"class": "Slider", )" +
                     sliderFields + R"(}]})"))
        << LastLog();
    lever_ = Get<Slider>("Lever");
  }
  // Points into the scene loaded last; each LoadLever replaces it.
  Slider* lever_ = nullptr;
};

TEST_F(SliderTest, ValueIsClampedToTheRangeAndRoundedForWholeNumbers) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  // With whole numbers 12.6 ends at 10, since neither rounding nor clamping may leave the range.
  // NAN compares false with everything, so a plain clamp would let it through; it has to land on
  // the minimum instead.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},   {0, 1, false, 7, 1},
      {0, 10, true, 7.4f, 7},      {0, 10, true, 7.5f, 8}, {0, 10, true, 12.6f, 10},
      {-5, 5, true, -2.6f, -3},    {2, 8, false, NAN, 2},  {0, 1, false, INFINITY, 1},
  };
  LoadLever(R"("wholeNumbers": false)");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set);
    // The range goes in before the value, because SetValue fits its argument to the limits in
    // force at that moment.
    lever_->minValue = c.min;
    lever_->maxValue = c.max;
    lever_->wholeNumbers = c.whole;
    lever_->SetValue(c.set);
    EXPECT_FLOAT_EQ(lever_->value(), c.expected);
    lever_->SetValueWithoutNotify(c.set);
    EXPECT_FLOAT_EQ(lever_->value(), c.expected);
  }
}

TEST_F(SliderTest, OnlyAChangedValueNotifiesAndWithoutNotifyNeverDoes) {
  LoadLever(R"("maxValue": 10, "wholeNumbers": true,
               "onValueChanged": [{"op": "Number", "target": "Receiver"}])");
  std::vector<float> heard;
  lever_->onValueChanged.Add(this, [&heard](float v) { heard.push_back(v); });
  lever_->SetValue(3);
  lever_->SetValue(3);
  lever_->SetValue(3.2f);  // rounds to the value it already has
  lever_->SetValue(20);
  lever_->SetValue(11);  // clamps to the value it already has
  lever_->SetValueWithoutNotify(5);
  // The quiet call above already moved the value to 5, so this is no change and nobody is told.
  lever_->SetValue(5);
  EXPECT_EQ(heard, (std::vector<float>{3, 10}));
  EXPECT_EQ(recorder()->Take(), (Strings{"Number(3.00)", "Number(10.0)"}));
  EXPECT_FLOAT_EQ(lever_->value(), 5);
}

TEST_F(SliderTest, WiredOperationsGetTheValueTheSlidersObjectOrTheirOwnArgument) {
  // An operation without "arg" takes what the event offers: Number the slider's value, Object the
  // slider's own object. An "arg" overrides that, as the third binding shows with Receiver. Calls
  // arrive in the order of the bindings.
  LoadLever(R"("onValueChanged": [{"op": "Number", "target": "Receiver"},
                                  {"op": "Object", "target": "Receiver"},
                                  {"op": "Object", "target": "Receiver", "arg": "Receiver"},
                                  {"op": "Word", "target": "Receiver", "arg": "moved"},
                                  {"op": "Note", "target": "Receiver"}],
               "onPointerDown": [{"op": "Object", "target": "Receiver"},
                                 {"op": "Number", "target": "Receiver", "arg": 2}],
               "onPointerUp": [{"op": "Word", "target": "Receiver", "arg": "up"}])");
  lever_->SetValue(0.5f);
  EXPECT_EQ(recorder()->Take(), (Strings{"Number(0.50)", "Object(Lever)", "Object(Receiver)",
                                         "Word(moved)", "Note()"}));
  lever_->PointerDown();
  lever_->PointerUp();
  EXPECT_EQ(recorder()->Take(), (Strings{"Object(Lever)", "Number(2.00)", "Word(up)"}));
}

TEST_F(SliderTest, APointerBindingToANumberOperationStillNeedsItsArgument) {
  // A value change has a number to pass on, a press has none. The missing argument therefore fails
  // the load instead of surfacing at the first press.
  EXPECT_FALSE(Load(R"({"name": "Receiver", "components": [{"class": "TestRecorder"}]},
    {"name": "Lever", "components": [{"class": "Slider",
      "onPointerDown": [{"op": "Number", "target": "Receiver"}]}]})"));
  EXPECT_NE(
      LastLog().find(
          "/objects/1/components/0/onPointerDown/0: missing \"arg\" (\"Number\" takes a number)"),
      std::string::npos)
      << LastLog();
}

TEST_F(SliderTest, AHiddenSliderIgnoresThePressButALeverHeldWhenHiddenIsStillLetGo) {
  LoadLever(R"("onPointerDown": [{"op": "Word", "target": "Receiver", "arg": "down"}],
               "onPointerUp": [{"op": "Word", "target": "Receiver", "arg": "up"}])");
  Find("Lever")->SetActive(false);
  // No press is taken while hidden, so the release after it has nothing to let go of and stays
  // silent too.
  lever_->PointerDown();
  lever_->PointerUp();
  EXPECT_EQ(recorder()->Take(), Strings{});

  Find("Lever")->SetActive(true);
  lever_->interactable = false;
  // Drag reports that it was refused, and the value stays at 0.
  EXPECT_FALSE(lever_->Drag(1));
  EXPECT_EQ(recorder()->Take(), Strings{});
  EXPECT_FLOAT_EQ(lever_->value(), 0);

  lever_->interactable = true;
  lever_->PointerDown();
  // Hidden between press and release: the release must still be heard, or the receiver would take
  // the lever as held for good.
  Find("Lever")->SetActive(false);
  lever_->PointerUp();
  EXPECT_EQ(recorder()->Take(), (Strings{"Word(down)", "Word(up)"}));
  EXPECT_FALSE(lever_->held());
}

TEST_F(SliderTest, SceneValueIsFittedWhateverOrderTheFieldsComeIn) {
  // The value stands before its limits in the JSON, so it can only be fitted once all fields are
  // read. Here 7.6 is cut to the maximum of 5; below, with a maximum of 10, it rounds to 8.
  LoadLever(R"("value": 7.6, "wholeNumbers": true, "minValue": 0, "maxValue": 5)");
  EXPECT_FLOAT_EQ(lever_->value(), 5);
  LoadLever(R"("wholeNumbers": true, "maxValue": 10, "value": 7.6)");
  EXPECT_FLOAT_EQ(lever_->value(), 8);
}

TEST_F(SliderTest, AnUnknownDirectionIsRefusedWithItsPointer) {
  // A misspelt direction fails the whole load and does not fall back to a default.
  EXPECT_FALSE(
      Load(R"({"name": "Lever", "components": [{"class": "Slider", "direction": "diagonal"}]})"));
  EXPECT_NE(
      LastLog().find(
          "/objects/0/components/0/direction: expected one of \"horizontal\", \"vertical\", got "
          "\"diagonal\""),
      std::string::npos)
      << LastLog();
}

TEST_F(SliderTest, DraggingMapsThePointerAlongTheSlidersDirection) {
  // A 200 x 100 rect centred on the 1280 x 720 screen: x 540..740, y 310..410 (y down).
  struct Case {
    const char* direction;
    glm::vec2 point;
    float expected;
  };
  // Horizontally x 590 is 50 of 200 along, giving 25; its y of 300 lies above the rect and does
  // not matter. Vertically the value grows upwards, so y 335 is 75 above the bottom edge at 410.
  // Points beyond an end stop at 0 or 100.
  const Case cases[] = {
      {"horizontal", {540, 360}, 0},   {"horizontal", {590, 300}, 25},
      {"horizontal", {900, 360}, 100}, {"vertical", {640, 410}, 0},
      {"vertical", {640, 335}, 75},    {"vertical", {640, 0}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.direction) + " at " + std::to_string(c.point.x) + ", " +
                 std::to_string(c.point.y));
    // A new scene for each case, so the press from the case before is not carried over.
    ASSERT_TRUE(Load(R"({"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
      {"name": "Lever", "components": [{"class": "RectTransform", "sizeDelta": [200, 100]},
        {"class": "Slider", "maxValue": 100, "value": 50, "direction": ")" +
                     std::string(c.direction) + R"("}]}]})"));
    Slider* lever = Get<Slider>("Canvas/Lever");
    // The slider starts at 50, which no case expects at the end, so a drag that wrongly worked
    // without a press would be noticed here.
    lever->PointerDrag(c.point);
    EXPECT_FLOAT_EQ(lever->value(), 50) << "moved without a press";
    lever->PointerDown();
    lever->PointerDrag(c.point);
    EXPECT_FLOAT_EQ(lever->value(), c.expected);
  }
}

}  // namespace
}  // namespace ts
