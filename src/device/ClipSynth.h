// The game's sounds, made rather than loaded: each clip's samples come from a recipe named by its
// "synth" entry in clips.json (else by its name), as long as the clip says it is. Horn, engine,
// rain, clicks, doors, brake squeal, radio tunes, walkie-talkie, passengers' chatter and the menu
// music each have one; a clip with no recipe gets a short beep, so a missing sound is audible as
// missing rather than silent. Clips made to loop join end to start without a click.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ts {

struct AudioClip;

class ClipSynth {
 public:
  // Mono samples in -1..1 at `sampleRate`, covering the clip's length (1 s for a clip without
  // one). The same clip always gives the same samples.
  static std::vector<float> Make(const AudioClip& clip, int sampleRate);
  // The same samples rounded to 16 bits, made without a float copy of the whole clip.
  static std::vector<int16_t> MakeSixteenBits(const AudioClip& clip, int sampleRate);
  static int16_t ToSixteenBits(float sample);
  // A recipe of that name exists.
  static bool HasRecipe(std::string_view name);
};

}  // namespace ts
