/*
 * Holds the single current quality selection and answers queries from a fixed table of presets.
 * Setting a level clamps it before storing it, so readers can index the table with the stored
 * value unchecked.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ts {

namespace {

// A row's position is its level, so reordering the rows changes what a given number selects.
constexpr QualityPreset kPresets[QualitySettings::kLevels] = {
    {"Very Low", false, 0.45f, 0.25f}, {"Low", false, 0.6f, 0.5f},
    {"Medium", false, 0.8f, 0.75f},    {"High", false, 1.0f, 1.0f},
    {"Very High", true, 1.0f, 1.0f},   {"Ultra", true, 1.0f, 1.0f, 4},
};

struct QualityState {
  int level = QualitySettings::kDefaultLevel;
  bool expensive = false;
};

QualityState state;

// With six levels, 9 becomes 5 and -3 becomes 0.
int Clamped(int level) {
  return std::clamp(level, 0, QualitySettings::kLevels - 1);
}

}  // namespace

int QualitySettings::GetQualityLevel() {
  return state.level;
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
  QualityState& s = state;
  s.level = Clamped(level);
  s.expensive = applyExpensiveChanges;
  Log::Write("Quality: preset " + std::to_string(s.level) + " (" + kPresets[s.level].name + ")");
}

bool QualitySettings::lastChangeWasExpensive() {
  return state.expensive;
}

const QualityPreset& QualitySettings::Current() {
  return kPresets[state.level];
}

const QualityPreset& QualitySettings::Preset(int level) {
  return kPresets[Clamped(level)];
}

namespace {
// Initialising this constant is what registers Reset, during static initialisation; its value is
// never read.
[[maybe_unused]] const bool resetsWithEachEngine =
    Engine::ResetWithEachEngine(&QualitySettings::Reset);
}  // namespace

void QualitySettings::Reset() {
  state = QualityState{};
}

std::string QualitySettings::Name(int level) {
  return Preset(level).name;
}

}  // namespace ts
