/*
 * Treats the quality level as static state that belongs to the running engine: requests are
 * clamped into the preset table, and starting another engine puts the level back to the default.
 * The presets are read directly, without starting an engine, to check that draw distance and decor
 * share never fall as the level rises.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/QualitySettings.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

using QualitySettingsTest = EngineFixture;

TEST_F(QualitySettingsTest, LevelsClampIntoTheTableAndANewEngineStartsAtTheDefault) {
  StartEngine();
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kDefaultLevel);
  for (auto [asked, got] : {std::pair{4, 4}, {-2, 0}, {99, 5}, {0, 0}}) {
    QualitySettings::SetQualityLevel(asked, false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), got) << asked;
  }
  EXPECT_FALSE(QualitySettings::lastChangeWasExpensive());
  StartEngine();  // the one before goes first
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kDefaultLevel);
}

TEST_F(QualitySettingsTest, ShadowsOnlyFromPresetFourAndTheLowestDrawsLeast) {
  EXPECT_FALSE(QualitySettings::Preset(3).shadows);
  EXPECT_TRUE(QualitySettings::Preset(4).shadows);
  // Starts at 1 because each pass compares a level with the one below; equal neighbours pass.
  for (int level = 1; level < QualitySettings::kLevels; ++level) {
    EXPECT_LE(QualitySettings::Preset(level - 1).drawDistance,
              QualitySettings::Preset(level).drawDistance);
    EXPECT_LE(QualitySettings::Preset(level - 1).decorShare,
              QualitySettings::Preset(level).decorShare);
  }
}

}  // namespace
}  // namespace ts
