// The graphics quality presets, as a phone game's project settings would have them: six levels
// from the cheapest (0) to the richest (5). The game selects one (the main menu by device memory,
// the settings panel by the shadow switch); the window reads the one in force to decide what it
// draws. Headless, nothing is drawn, but the selection is kept so scripts can check it.
#pragma once

#include <string>

namespace ts {

struct QualityPreset {
  const char* name;
  bool shadows;          // the directional light casts shadows
  float drawDistance;    // share of each camera's far clip that is drawn
  float decorShare;      // share of the decor objects (trees, buildings, huts) that is drawn
  int antiAliasing = 1;  // samples per pixel of the 3D view; 1 draws it without anti-aliasing
};

class QualitySettings {
 public:
  static constexpr int kLevels = 6;
  // A new engine starts at this level: no shadows, everything drawn to the far clip.
  static constexpr int kDefaultLevel = 3;

  static int GetQualityLevel();
  // Out-of-range levels are clamped into 0..5. `applyExpensiveChanges` is the platform's
  // promise to rebuild costly state (shadow maps, anti-aliasing) at once rather than lazily;
  // the window honours both the same way, so it is only recorded.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  static bool lastChangeWasExpensive();
  static const QualityPreset& Current();
  static const QualityPreset& Preset(int level);
  static std::string Name(int level);
  // Back to the default level; every new engine starts there.
  static void Reset();
};

}  // namespace ts
