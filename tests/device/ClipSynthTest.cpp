/*
 * Renders clips with ClipSynth at 48 kHz and judges the samples by measurement: RMS for loudness
 * and rising zero crossings for pitch or brightness. Clip builds a description in memory, so apart
 * from the test that walks the game's clip table nothing is read from disk. Other tests check loop
 * seams, the fallback beep, repeatable output and the 16-bit form against the float one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "device/ClipSynth.h"
#include "platform/audio/AudioClip.h"

namespace ts {
namespace {

constexpr int kRate = 48000;

float Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
  // An empty range divides by 1 and gives 0; `to` must not be below `from`, since the difference
  // is unsigned.
  return static_cast<float>(std::sqrt(sum / std::max<size_t>(1, to - from)));
}

// Rising zero crossings a second: the pitch of a tone, the brightness of a noise.
double Crossings(const std::vector<float>& s, size_t from, size_t to) {
  int count = 0;
  // Starts one past `from` because it looks back a sample; a steady 370 Hz tone over one second
  // counts about 370.
  for (size_t i = from + 1; i < to; ++i) count += s[i - 1] < 0 && s[i] >= 0;
  return count * static_cast<double>(kRate) / (to - from);
}

AudioClip Clip(const std::string& synth, float length, bool loop = false) {
  AudioClip clip;
  clip.name = synth + "-test";
  clip.synth = synth;
  clip.length = length;
  clip.loop = loop;
  return clip;
}

TEST(ClipSynthTest, EveryClipOfTheGameSoundsForItsLength) {
  std::ifstream file(std::string(TRACKSIDE_SOURCE_DIR) + "/data/audio/clips.json");
  const nlohmann::json table = nlohmann::json::parse(file);
  ASSERT_FALSE(table.empty());
  for (const auto& [name, entry] : table.items()) {
    SCOPED_TRACE(name);
    const std::string synth = entry.value("synth", name);
    EXPECT_TRUE(ClipSynth::HasRecipe(synth)) << "no recipe \"" << synth << "\"";
    // The length is capped at 5 s, so a 12 s clip is made as 240000 samples.
    AudioClip clip =
        Clip(synth, std::min(entry.value("length", 1.0f), 5.0f), entry.value("loop", false));
    const std::vector<float> s = ClipSynth::Make(clip, kRate);
    EXPECT_EQ(s.size(), static_cast<size_t>(std::llround(clip.length * kRate)));
    EXPECT_GT(Rms(s, 0, s.size()), 0.02f) << "real sound, not silence";
    const auto [low, high] = std::minmax_element(s.begin(), s.end());
    EXPECT_GE(*low, -1.0f);
    EXPECT_LE(*high, 1.0f);
  }
}

TEST(ClipSynthTest, TheHornPlaysTwoTonesHighThenLow) {
  const std::vector<float> s = ClipSynth::Make(Clip("horn", 2.0f), kRate);
  const size_t half = s.size() / 2;
  // Away from each note's attack and release.
  const double first = Crossings(s, kRate / 10, half - kRate / 10);
  const double second = Crossings(s, half + kRate / 10, s.size() - kRate / 10);
  EXPECT_NEAR(first / second, 370.0 / 311.0, 0.05) << first << " and " << second << " a second";
}

TEST(ClipSynthTest, TheEngineRumblesLowWhereRainHisses) {
  const std::vector<float> engine = ClipSynth::Make(Clip("engine", 1.0f, true), kRate);
  const std::vector<float> rain = ClipSynth::Make(Clip("rain", 1.0f, true), kRate);
  EXPECT_LT(Crossings(engine, 0, engine.size()), 250);
  EXPECT_GT(Crossings(rain, 0, rain.size()), 1000);
}

TEST(ClipSynthTest, ALoopJoinsItsEndToItsStartWithoutAClick) {
  for (const char* synth : {"rain", "engine", "music"}) {
    SCOPED_TRACE(synth);
    const std::vector<float> s = ClipSynth::Make(Clip(synth, 2.0f, true), kRate);
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    const float seam = std::fabs(s.front() - s.back());
    // Of 95999 sorted steps this picks index 95039, the 99th percentile, so the seam may be as
    // large as the clip's ordinary steep steps but must not stand out from them.
    EXPECT_LE(seam, steps[steps.size() * 99 / 100]) << "the join jumps like no ordinary step";
  }
}

TEST(ClipSynthTest, AClipWithNoRecipeBeepsAndEveryClipComesOutTheSameEachTime) {
  EXPECT_FALSE(ClipSynth::HasRecipe("bagpipes"));
  const std::vector<float> beep = ClipSynth::Make(Clip("bagpipes", 1.0f), kRate);
  EXPECT_GT(Rms(beep, 0, kRate / 5), 0.1f);
  // The beep must be over by 0.25 s; the rest of the second is exact zero.
  EXPECT_EQ(Rms(beep, kRate / 4, beep.size()), 0.0f);
  EXPECT_EQ(ClipSynth::Make(Clip("rain", 0.5f), kRate), ClipSynth::Make(Clip("rain", 0.5f), kRate));
  // A clip without a recipe name takes the recipe of its own name.
  AudioClip named;
  named.name = "horn";
  named.length = 0.5f;
  EXPECT_EQ(ClipSynth::Make(named, kRate), ClipSynth::Make(Clip("horn", 0.5f), kRate));
}

TEST(ClipSynthTest, SixteenBitSamplesAreTheFloatOnesRounded) {
  // A loop (made longer, then its seam folded in) and a plain clip, both of odd lengths.
  for (const AudioClip& clip : {Clip("music", 0.37f, true), Clip("horn", 0.21f), Clip("rain", 0)}) {
    const std::vector<float> wide = ClipSynth::Make(clip, kRate);
    const std::vector<int16_t> narrow = ClipSynth::MakeSixteenBits(clip, kRate);
    ASSERT_EQ(narrow.size(), wide.size()) << clip.synth;
    for (size_t i = 0; i < wide.size(); ++i) {
      ASSERT_EQ(narrow[i], ClipSynth::ToSixteenBits(wide[i])) << clip.synth << " at " << i;
      // Allows one full 16-bit step, while rounding to the nearest is off by at most half a step.
      ASSERT_NEAR(narrow[i] / 32767.0f, std::clamp(wide[i], -1.0f, 1.0f), 1.0f / 32767)
          << clip.synth << " at " << i;
    }
  }
}

}  // namespace
}  // namespace ts
