// A sound the game can play, by name. The table comes from <data>/audio/clips.json, read once per
// engine at the first look-up:
//   { "horn": { "length": 2.0, "synth": "horn" }, "rain": { "length": 8.0, "loop": true, ... } }
// Headless only the length matters (sources keep the clip's timing). The window's audio makes
// the samples from "file" (a sound file beside clips.json) or else "synth" (a recipe name), and
// "loop" says the sound is made to repeat seamlessly. A table with any error is refused whole,
// with a log line naming the entry; scenes that name its clips then fail to load.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Describe.h"
#include "platform/core/PerEngine.h"

namespace ts {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds at pitch 1
  std::string file;
  std::string synth;
  bool loop = false;

  // The clip of that name, or null. The pointer stays valid while the engine runs.
  static const AudioClip* Find(std::string_view name);

  // Hands the table to the registry's static resets (called from a component's Describe).
  template <class T>
  static void ResetWithEngine(ClassBuilder<T>& c) {
    c.resetStatic(&table_);
  }

 private:
  struct Table {
    bool loaded = false;
    std::map<std::string, AudioClip, std::less<>> clips;
  };
  static void Load(Table& table);
  static PerEngine<Table> table_;
};

}  // namespace ts
