/*
 * Checks named bool parameters and timed clips on components built from scene JSON. Each test
 * loads one object, then drives its component by direct calls, by stepping frames or by switching
 * the object off and on. Complaints about bad names or data are looked for in the log, so the
 * wording of those messages is part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFixture.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"

namespace ts {
namespace {

class AnimatorTest : public SceneFixture {
 protected:
  // Counts matching lines, so a test can tell a warning given once from one repeated.
  int LinesWith(const std::string& text) const {
    return static_cast<int>(
        std::count_if(Log::Lines().begin(), Log::Lines().end(),
                      [&](std::string_view l) { return l.find(text) != std::string::npos; }));
  }
};

TEST_F(AnimatorTest, BoolParametersReadBackAndUnknownOnesReadFalse) {
  ASSERT_TRUE(
      Load(R"({"name": "Door", "components": [{"class": "Animator", "parameters": ["open"]}]})"));
  Animator* door = Get<Animator>("Door");
  EXPECT_FALSE(door->GetBool("open"));
  door->SetBool("open", true);
  EXPECT_TRUE(door->GetBool("open"));
  // Reading an unknown name gives false and logs nothing; the zero count has to be taken before
  // the misspelt writes below.
  EXPECT_FALSE(door->GetBool("locked"));
  EXPECT_EQ(LinesWith("no parameter"), 0);
  // Writes to an undeclared name still store the value, but three of them warn just once.
  door->SetBool("opne", true);
  door->SetBool("opne", false);
  door->SetBool("opne", true);
  EXPECT_TRUE(door->GetBool("opne"));
  EXPECT_EQ(LinesWith("Animator on \"Door\": no parameter \"opne\""), 1);
}

TEST_F(AnimatorTest, AClipPlaysForItsLengthInGameTime) {
  ASSERT_TRUE(Load(R"({"name": "Barrier", "components": [{"class": "Animation", "clip": "down",
    "clips": [{"name": "up", "length": 0.5}, {"name": "down", "length": 1.0}]}]})"));
  Animation* barrier = Get<Animation>("Barrier");
  Frames(1);
  EXPECT_FALSE(barrier->isPlaying());
  barrier->Play();
  EXPECT_TRUE(barrier->IsPlaying("down"));
  EXPECT_FALSE(barrier->IsPlaying("up"));
  Time::SetTimeScale(0);
  Frames(120);
  EXPECT_TRUE(barrier->isPlaying());
  Time::SetTimeScale(1);
  // Frames at time scale 0 did not count, so 58 steps reach about 0.97 s of the 1 s clip and 61
  // reach about 1.02 s.
  Frames(58);
  EXPECT_TRUE(barrier->isPlaying());
  Frames(3);  // one frame to spare for the rounding of 60 steps of 1/60 s
  EXPECT_FALSE(barrier->isPlaying());
  barrier->Play("sideways");
  EXPECT_FALSE(barrier->isPlaying());
  EXPECT_EQ(LinesWith("no clip \"sideways\""), 1);
}

TEST_F(AnimatorTest, PlayAutomaticallyStartsOnEnableAndDeactivationStops) {
  ASSERT_TRUE(
      Load(R"({"name": "Lamp", "components": [{"class": "Animation", "playAutomatically": true,
    "clips": [{"name": "blink", "length": 5}]}]})"));
  Animation* lamp = Get<Animation>("Lamp");
  EXPECT_TRUE(lamp->IsPlaying("blink"));
  Find("Lamp")->SetActive(false);
  EXPECT_FALSE(lamp->isPlaying());
  Find("Lamp")->SetActive(true);
  EXPECT_TRUE(lamp->isPlaying());
}

TEST_F(AnimatorTest, BadClipEntriesAreRefusedWithTheirPointer) {
  struct Case {
    const char* clips;
    const char* error;
  };
  const Case cases[] = {
      {R"([{"name": "a"}])", "/clips/0: a clip needs \"name\" and \"length\""},
      {R"([{"name": "a", "length": -1}])", "/clips/0/length: a clip cannot be shorter than 0 s"},
      {R"([{"name": "a", "length": 1, "speed": 2}])", "/clips/0/speed: unknown clip key"},
      {R"(["a"])", "/clips/0: expected a clip"},
  };
  // The expected text is the component's pointer plus the case's tail: a missing key names the
  // entry, as /clips/0, while a bad value names the key, as /clips/0/length.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clips);
    EXPECT_FALSE(
        Load(std::string(R"({"name": "A", "components": [{"class": "Animation", "clips": )") +
             c.clips + "}]}"));
    EXPECT_NE(LastLog().find(std::string("/objects/0/components/0") + c.error), std::string::npos)
        << LastLog();
  }
}

}  // namespace
}  // namespace ts
