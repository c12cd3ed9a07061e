// Written by tools/make_gameplay.py from data/content.json; change the manifest, not this file.
// How many trains and levels the committed scenes hold: the game reads the counts from the content
// manifest of its data folder, and falls back on these where the folder has none.
#pragma once

namespace ts::keys {

inline constexpr int kGeneratedTrainCount = 8;
inline constexpr int kGeneratedLevelCount = 15;

}  // namespace ts::keys
