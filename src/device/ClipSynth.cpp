#include "device/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/audio/AudioClip.h"

namespace ts {

namespace {

constexpr double kTau = 6.28318530717958647692;

// A recipe writes `out.size()` samples; `rate` is samples a second.
// Where a recipe writes its samples, each once and in order: a loop's head is held back until its
// overhang comes round to be faded into it, and the rest goes straight to the clip's own form, so
// a minute of music is never held as floats and as 16 bits at once.
class ClipWriter {
 public:
  ClipWriter(size_t count, size_t seam, float* wide, int16_t* narrow)
      : count_(count), seam_(seam), head_(seam), wide_(wide), narrow_(narrow) {}
  // Samples the recipe makes: the clip and a loop's overhang.
  size_t size() const { return count_ + seam_; }
  void Put(size_t i, float sample) {
    if (i < seam_) {
      head_[i] = sample;
    } else if (i < count_) {
      Store(i, sample);
    } else {
      const size_t at = i - count_;
      const float w = static_cast<float>(at) / seam_;
      Store(at, head_[at] * w + sample * (1 - w));
    }
  }

 private:
  void Store(size_t i, float sample) {
    if (wide_ != nullptr) {
      wide_[i] = sample;
    } else {
      narrow_[i] = ClipSynth::ToSixteenBits(sample);
    }
  }

  size_t count_, seam_;
  std::vector<float> head_;
  float* wide_;
  int16_t* narrow_;
};

using Recipe = void (*)(ClipWriter& out, double rate);

// Deterministic white noise in -1..1, so every run sounds (and tests) the same.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// One-pole low-pass: `cutoff` in Hz.
class LowPass {
 public:
  LowPass(double cutoff, double rate)
      : k_(static_cast<float>(1 - std::exp(-kTau * cutoff / rate))) {}
  float Step(float in) { return y_ += k_ * (in - y_); }

 private:
  float k_;
  float y_ = 0;
};

// Band of noise between `low` and `high` Hz.
class NoiseBand {
 public:
  NoiseBand(uint32_t seed, double low, double high, double rate)
      : noise_(seed), below_(low, rate), top_(high, rate) {}
  float Next() {
    const float n = top_.Step(noise_.Next());
    return n - below_.Step(n);
  }

 private:
  Noise noise_;
  LowPass below_, top_;
};

// Rises over `attack` seconds, falls over `release` seconds at the end of `length`.
float Envelope(double t, double length, double attack, double release) {
  const double rise = attack > 0 ? t / attack : 1;
  const double fall = release > 0 ? (length - t) / release : 1;
  return static_cast<float>(std::clamp(std::min(rise, fall), 0.0, 1.0));
}

// A bright tone: the first `harmonics` partials at 1/k strength.
float Rich(double phase, int harmonics) {
  double v = 0;
  for (int k = 1; k <= harmonics; ++k) v += std::sin(phase * k) / k;
  return static_cast<float>(v * 0.6);
}

double Seconds(const ClipWriter& out, double rate) {
  return out.size() / rate;
}

void Horn(ClipWriter& out, double rate) {
  // Two notes, high then low, as the chime of a passenger train's horn.
  const double length = Seconds(out, rate), half = length / 2;
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / rate;
    const bool high = t < half;
    const double local = high ? t : t - half;
    const double f = (high ? 370.0 : 311.0) * (1 + 0.004 * std::sin(kTau * 5 * t));
    phase += kTau * f / rate;
    out.Put(i, 0.45f * Rich(phase, 6) * Envelope(local, half, 0.03, 0.05));
  }
}

void Engine(ClipWriter& out, double rate) {
  // A diesel's low rumble: firing pulses at 45 Hz, beating at the crank's pace, over a murmur.
  LowPass murmur(120, rate);
  Noise noise(7);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / rate;
    const double pulse = Rich(kTau * 45 * t, 3) * (0.7 + 0.3 * std::sin(kTau * 7.5 * t));
    out.Put(i, static_cast<float>(0.35 * pulse + 0.6 * murmur.Step(noise.Next())));
  }
}

void Rain(ClipWriter& out, double rate) {
  NoiseBand hiss(11, 400, 5000, rate);
  Noise drops(13);
  float drop = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    // Now and then a drop lands close by.
    if (drops.Next() > 0.9996f) drop = 0.5f;
    drop *= 0.995f;
    out.Put(i, 0.3f * hiss.Next() + drop * drops.Next());
  }
}

// A short knock at `f` Hz, dying away over `decay` seconds.
void Knock(ClipWriter& out, double rate, double f, double decay, float level) {
  Noise noise(17);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / rate;
    const double fall = std::exp(-t / decay);
    out.Put(i, static_cast<float>(level * fall * (std::sin(kTau * f * t) + 0.3 * noise.Next())));
  }
}

void Click(ClipWriter& out, double rate) {
  Knock(out, rate, 2000, 0.008, 0.5f);
}

void Tick(ClipWriter& out, double rate) {
  Knock(out, rate, 1000, 0.02, 0.35f);
}

void Door(ClipWriter& out, double rate) {
  // The air of a sliding door, then the thud of it closing.
  const double length = Seconds(out, rate), thud = length * 0.8;
  NoiseBand air(19, 1500, 8000, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / rate;
    float s = 0.35f * air.Next() * Envelope(t, thud, 0.05, thud * 0.7);
    if (t >= thud)
      s +=
          static_cast<float>(0.6 * std::exp(-(t - thud) / 0.06) * std::sin(kTau * 60 * (t - thud)));
    out.Put(i, s);
  }
}

void Brake(ClipWriter& out, double rate) {
  // Steel on steel: a wavering squeal over the hiss of the brake blocks.
  const double length = Seconds(out, rate);
  NoiseBand hiss(23, 2000, 9000, rate);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / rate;
    phase += kTau * (2900 + 40 * std::sin(kTau * 7 * t)) / rate;
    const float squeal = static_cast<float>(std::sin(phase) + 0.3 * std::sin(2 * phase));
    out.Put(i, (0.25f * squeal + 0.15f * hiss.Next()) * Envelope(t, length, 0.2, length * 0.5));
  }
}

// A plucked note `local` seconds in: a few milliseconds' rise (a sudden start clicks), then a
// fall at `decay` a second.
double Pluck(double local, double decay) {
  return std::min(1.0, local / 0.004) * std::exp(-local * decay);
}

// A tune of pentatonic notes, a quarter second each, over a bass note a second and faint
// static, as a cab radio plays it.
void Radio(ClipWriter& out, double rate) {
  static constexpr std::array<double, 5> kScale = {261.6, 293.7, 329.6, 392.0, 440.0};
  static constexpr std::array<int, 16> kTune = {0, 2, 4, 2, 3, 4, 3, 1, 0, 1, 2, 4, 3, 2, 1, 0};
  NoiseBand stat(29, 1000, 6000, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / rate;
    const int step = static_cast<int>(t / 0.25);
    const double f = kScale[kTune[step % kTune.size()]], local = t - step * 0.25;
    const double bass = kScale[kTune[(step / 4 * 4) % kTune.size()]] / 2;
    const double note = Rich(kTau * f * t, 3) * Pluck(local, 6);
    out.Put(i,
            static_cast<float>(0.3 * note + 0.15 * std::sin(kTau * bass * t) + 0.03 * stat.Next()));
  }
}

// Voice-like murmur: a band of noise that swells and falls at the pace of syllables.
float Syllables(NoiseBand& band, double t, double pace, double offset) {
  const double swell = std::max(0.0, std::sin(kTau * pace * t + offset));
  return static_cast<float>(band.Next() * swell * swell);
}

void WalkieTalkie(ClipWriter& out, double rate) {
  const double length = Seconds(out, rate);
  NoiseBand voice(31, 300, 3000, rate), squelch(37, 500, 8000, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / rate;
    float s = 0;
    if (t < 0.15) {
      s = 0.3f * squelch.Next();
    } else if (t > length - 0.12) {
      s = static_cast<float>(0.25 * std::sin(kTau * 1200 * t));  // the over beep
    } else {
      s = 0.6f * Syllables(voice, t, 4.5, 0);
    }
    out.Put(i, s);
  }
}

void Chatter(ClipWriter& out, double rate) {
  NoiseBand a(41, 250, 2500, rate), b(43, 350, 3500, rate), c(47, 200, 2000, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / rate;
    out.Put(i, 0.35f * (Syllables(a, t, 3.7, 0) + Syllables(b, t, 4.9, 1.3) +
                        Syllables(c, t, 3.1, 2.1)));
  }
}

void Music(ClipWriter& out, double rate) {
  // The menu tune: C, G, A minor, F, two seconds each, as arpeggios over the chord's root.
  static constexpr std::array<std::array<double, 3>, 4> kChords = {
      {{261.6, 329.6, 392.0}, {196.0, 246.9, 293.7}, {220.0, 261.6, 329.6}, {174.6, 220.0, 261.6}}};
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / rate;
    const auto& chord = kChords[static_cast<int>(t / 2) % kChords.size()];
    const int step = static_cast<int>(t / 0.25);
    const double local = t - step * 0.25;
    const double arp = std::sin(kTau * chord[step % 3] * 2 * t) * Pluck(local, 5);
    out.Put(i, static_cast<float>(0.2 * arp + 0.15 * Rich(kTau * chord[0] / 2 * t, 3)));
  }
}

// A star filling in: a bell-like high note with a fifth above it, ringing away.
void Chime(ClipWriter& out, double rate) {
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / rate;
    const double ring = std::sin(kTau * 1318.5 * t) + 0.4 * std::sin(kTau * 1975.5 * t);
    out.Put(i, static_cast<float>(0.3 * ring * Pluck(t, 7)));
  }
}

// A level completed: C, E and G rising, then the high C held, as brass plays it.
void Fanfare(ClipWriter& out, double rate) {
  static constexpr std::array<double, 4> kNotes = {523.3, 659.3, 784.0, 1046.5};
  static constexpr double kStep = 0.16;
  const double length = Seconds(out, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / rate;
    const int step = std::min(static_cast<int>(t / kStep), static_cast<int>(kNotes.size()) - 1);
    const double local = t - step * kStep;
    const double tail = step + 1 == static_cast<int>(kNotes.size()) ? length - step * kStep : kStep;
    out.Put(i, static_cast<float>(0.35 * Rich(kTau * kNotes[step] * t, 4) *
                                  Envelope(local, tail, 0.01, std::min(0.05, tail / 2))));
  }
}

void Beep(ClipWriter& out, double rate) {
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / rate;
    out.Put(i, t < 0.2 ? static_cast<float>(0.3 * std::sin(kTau * 660 * t)) : 0.0f);
  }
}

constexpr std::array<std::pair<std::string_view, Recipe>, 14> kRecipes = {{
    {"horn", Horn},
    {"engine", Engine},
    {"rain", Rain},
    {"click", Click},
    {"tick", Tick},
    {"door", Door},
    {"brake", Brake},
    {"radio", Radio},
    {"walkietalkie", WalkieTalkie},
    {"chatter", Chatter},
    {"music", Music},
    {"chime", Chime},
    {"fanfare", Fanfare},
    {"beep", Beep},
}};

Recipe Find(std::string_view name) {
  for (const auto& [known, recipe] : kRecipes) {
    if (known == name) return recipe;
  }
  return nullptr;
}

// Overlap of a loop's end with its start, in seconds.
constexpr double kSeam = 0.05;

size_t SampleCount(const AudioClip& clip, int sampleRate) {
  const double length = clip.length > 0 ? clip.length : 1.0;
  return static_cast<size_t>(std::llround(length * sampleRate));
}

// A loop is made a little longer and its overhang faded into its start, so the join is smooth.
size_t SeamOf(const AudioClip& clip, size_t count, int sampleRate) {
  return clip.loop ? std::min(count / 2, static_cast<size_t>(kSeam * sampleRate)) : 0;
}

void Synthesize(const AudioClip& clip, int sampleRate, ClipWriter& out) {
  Recipe recipe = Find(clip.synth.empty() ? clip.name : clip.synth);
  if (recipe == nullptr) recipe = Beep;
  recipe(out, sampleRate);
}

}  // namespace

int16_t ClipSynth::ToSixteenBits(float sample) {
  return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
}

bool ClipSynth::HasRecipe(std::string_view name) {
  return Find(name) != nullptr;
}

std::vector<float> ClipSynth::Make(const AudioClip& clip, int sampleRate) {
  const size_t count = SampleCount(clip, sampleRate);
  std::vector<float> samples(count);
  ClipWriter out(count, SeamOf(clip, count, sampleRate), samples.data(), nullptr);
  Synthesize(clip, sampleRate, out);
  return samples;
}

std::vector<int16_t> ClipSynth::MakeSixteenBits(const AudioClip& clip, int sampleRate) {
  const size_t count = SampleCount(clip, sampleRate);
  std::vector<int16_t> samples(count);
  ClipWriter out(count, SeamOf(clip, count, sampleRate), nullptr, samples.data());
  Synthesize(clip, sampleRate, out);
  return samples;
}

}  // namespace ts
