#include <gtest/gtest.h>

#include <string>

#include "device/ResolutionGovernor.h"

namespace ts {
namespace {

// Feeds `seconds` of frames of `frame` seconds each; returns the scale at the end.
float Feed(ResolutionGovernor& governor, float frame, float seconds) {
  for (float t = 0; t < seconds; t += frame) governor.Next(frame);
  return governor.scale();
}

TEST(ResolutionGovernorTest, SlowFramesDrawFewerPixelsDownToHalfAndFastOnesGoBackToFull) {
  struct Case {
    float frame;
    float lowest, highest;  // where the scale settles after 20 s
  };
  const Case cases[] = {
      {1.0f / 60, 1, 1},       // keeps up: every pixel
      {1.0f / 4, 0.5f, 0.5f},  // hopeless: half each way, no lower
      {1.0f / 12, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("frames of " + std::to_string(c.frame) + " s");
    ResolutionGovernor governor;
    const float scale = Feed(governor, c.frame, 20);
    EXPECT_GE(scale, c.lowest);
    EXPECT_LE(scale, c.highest);
  }
  ResolutionGovernor governor;
  Feed(governor, 1.0f / 5, 5);
  EXPECT_EQ(Feed(governor, 1.0f / 120, 10), 1.0f) << "back to full once the frames are quick";
}

// A frame's cost that goes as the pixels drawn: the governor finds the scale that keeps the
// frames between its two bounds, and holds it rather than swinging.
TEST(ResolutionGovernorTest, SettlesOnAScaleThatKeepsUpAndHoldsIt) {
  ResolutionGovernor governor;
  const float fullFrame = 1.0f / 20;  // at every pixel
  auto frameAt = [&](float scale) { return 0.004f + (fullFrame - 0.004f) * scale * scale; };
  for (int i = 0; i < 600; ++i) governor.Next(frameAt(governor.scale()));
  const float settled = governor.scale();
  EXPECT_LT(settled, 1.0f);
  EXPECT_LE(frameAt(settled), ResolutionGovernor::kSlow);
  for (int i = 0; i < 600; ++i) {
    governor.Next(frameAt(governor.scale()));
    EXPECT_EQ(governor.scale(), settled) << "frame " << i;
  }
}

TEST(ResolutionGovernorTest, OneSlowFrameAmongQuickOnesKeepsEveryPixel) {
  ResolutionGovernor governor;
  for (int i = 0; i < 300; ++i) governor.Next(i == 100 ? 0.25f : 1.0f / 60);
  EXPECT_EQ(governor.scale(), 1.0f);
}

}  // namespace
}  // namespace ts
