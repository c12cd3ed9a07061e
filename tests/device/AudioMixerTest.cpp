/*
 * Checks how AudioMixer turns playing AudioSources into samples: silence, volume, muting, pitch,
 * loops, one-shots and the clip samples it holds on to. The fixture loads a scene of three sources
 * and runs one engine frame; tests then start sources and pull stretches of the stream through
 * Mix. Engine time stands still between Mix calls unless a test runs a frame, so a row of calls
 * relies on the mixer's own place in the stream. Where two results must match, a second AudioMixer
 * hears the same sources from a fresh start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "DeviceTestScene.h"
#include "device/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace ts {
namespace {

constexpr int kRate = 8000;

float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += v * v;
  // An empty stretch counts as silence, which also keeps the division away from zero.
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.size()));
}

class AudioMixerTest : public DeviceTestScene {
 protected:
  void SetUp() override {
    DeviceTestScene::SetUp();
    // The scene loaded below names clips from this table, so it is written first.
    data_.Write("audio/clips.json", R"({
      "horn": {"length": 1.0, "synth": "horn"},
      "click": {"length": 0.1, "synth": "click"},
      "engine": {"length": 0.5, "synth": "engine", "loop": true},
      "tune": {"length": 12.0, "synth": "music", "loop": true},
      "tune2": {"length": 11.0, "synth": "radio"}})");
    ASSERT_TRUE(Load(R"([
      {"name": "Cab", "components": [{"class": "AudioSource", "clip": "horn"}]},
      {"name": "Motor", "components": [{"class": "AudioSource", "clip": "engine", "loop": true}]},
      {"name": "Radio", "components": [{"class": "AudioSource", "clip": "tune", "loop": true}]}
    ])"));
    engine_->Frame(1.0f / 60);  // the game is running: nothing was started at this instant
  }
  AudioSource* Source(const char* name) {
    return scene().FindPath(name)->GetComponent<AudioSource>();
  }
  // Pulls the next stretch of mixer_'s stream: 0.1 s is 800 samples. The time passed in moves on
  // when a frame runs, not here, so two calls in a row differ by what the mixer remembers.
  std::vector<float> Mix(double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    mixer_.Mix(AudioSource::Active(), engine_->time().unscaledTime, out.data(),
               static_cast<int>(out.size()));
    return out;
  }
  AudioMixer mixer_{kRate};
};

TEST_F(AudioMixerTest, SilentUntilASourcePlaysThenAtItsVolume) {
  EXPECT_EQ(Rms(Mix(0.1)), 0.0f);
  EXPECT_EQ(mixer_.voices(), 0);
  Source("Cab")->Play();
  const float full = Rms(Mix(0.2));
  EXPECT_GT(full, 0.05f) << "a clip started this frame sounds at once";
  // mixer_ is already 0.2 s into the horn, so a new mixer renders the same opening stretch at half
  // volume and the ratio compares like with like.
  AudioMixer quieter(kRate);
  Source("Cab")->SetVolume(0.5f);
  std::vector<float> out(static_cast<size_t>(0.2 * kRate));
  quieter.Mix(AudioSource::Active(), engine_->time().unscaledTime, out.data(),
              static_cast<int>(out.size()));
  EXPECT_NEAR(Rms(out) / full, 0.5f, 0.01f);
}

TEST_F(AudioMixerTest, MixedInPiecesTheStreamRunsOnAsIfInOne) {
  Source("Cab")->Play();
  // 1600 samples made at once are compared with two calls of 800, which must carry the position
  // over without a gap or a repeat.
  AudioMixer whole(kRate);
  std::vector<float> once(1600);
  whole.Mix(AudioSource::Active(), engine_->time().unscaledTime, once.data(), 1600);
  std::vector<float> pieces = Mix(0.1);
  const std::vector<float> rest = Mix(0.1);
  pieces.insert(pieces.end(), rest.begin(), rest.end());
  ASSERT_EQ(pieces.size(), once.size());
  for (size_t i = 0; i < once.size(); ++i) ASSERT_FLOAT_EQ(pieces[i], once[i]) << "sample " << i;
}

TEST_F(AudioMixerTest, MutedSourcesKeepTheirPlaceAndStoppedOnesGoQuiet) {
  AudioSource* cab = Source("Cab");
  cab->Play();
  cab->mute = true;
  EXPECT_EQ(Rms(Mix(0.1)), 0.0f);
  EXPECT_EQ(mixer_.voices(), 1) << "still playing, silently";
  cab->mute = false;
  EXPECT_GT(Rms(Mix(0.1)), 0.05f);
  cab->Stop();
  engine_->Frame(1.0f / 60);  // a frame on, the stopped clip's time is still 0
  EXPECT_EQ(Rms(Mix(0.1)), 0.0f);
  EXPECT_EQ(mixer_.voices(), 0);
}

TEST_F(AudioMixerTest, AClipEndsAtItsLengthOverPitchAndALoopGoesRound) {
  AudioSource* cab = Source("Cab");
  cab->pitch = 2;
  cab->Play();
  // 1 s of horn at double speed lasts 0.5 s of the stream.
  const std::vector<float> first = Mix(0.48), after = Mix(0.2);
  EXPECT_GT(Rms(first), 0.05f);
  // The pitched horn has 0.02 s, or 160 samples, left after the first 0.48 s. The first 80 samples
  // must still sound; from sample 200 on, a little past the end, there must be exact silence.
  EXPECT_GT(Rms({after.begin(), after.begin() + kRate / 100}), 0.0f);
  EXPECT_EQ(Rms({after.begin() + kRate / 40, after.end()}), 0.0f)
      << "ran off its end; the source, lagging, still counts it";
  EXPECT_EQ(mixer_.voices(), 1) << "and is not started again";

  AudioSource* motor = Source("Motor");
  motor->Play();
  Mix(1.2);  // more than twice round its 0.5 s
  EXPECT_GT(Rms(Mix(0.2)), 0.05f);
}

TEST_F(AudioMixerTest, OneShotsSoundOverTheClipAndEndWithTheirSource) {
  AudioSource* cab = Source("Cab");
  // The click lasts 0.1 s, so after 0.05 s half of it is left and the silence below comes from the
  // disabling, not from its natural end.
  cab->PlayOneShot(AudioClip::Find("click"));
  EXPECT_GT(Rms(Mix(0.05)), 0.01f);
  EXPECT_EQ(mixer_.voices(), 1);
  scene().FindPath("Cab")->SetActive(false);  // disabling stops everything it plays
  EXPECT_EQ(Rms(Mix(0.05)), 0.0f);
  EXPECT_EQ(mixer_.voices(), 0);
}

TEST_F(AudioMixerTest, LongClipsGoWithTheirSourceAndSoundTheSameWhenMadeAgain) {
  const auto samplesOf = [](double seconds) { return static_cast<size_t>(seconds * kRate); };
  Source("Cab")->Play();
  AudioSource* radio = Source("Radio");
  radio->Play();
  const std::vector<float> first = Mix(0.1);
  ASSERT_GT(Rms(first), 0.05f);
  // 8000 samples of horn and 96000 of tune; tune2 later adds 88000 more.
  EXPECT_EQ(mixer_.samplesHeld(), samplesOf(1.0) + samplesOf(12.0));

  radio->Pause();
  Mix(0.1);
  radio->Stop();
  engine_->Frame(1.0f / 60);
  Mix(0.1);
  EXPECT_EQ(mixer_.samplesHeld(), samplesOf(1.0) + samplesOf(12.0))
      << "kept while its source may play it again";
  radio->clip = AudioClip::Find("tune2");
  radio->Play();
  Mix(0.1);
  EXPECT_EQ(mixer_.samplesHeld(), samplesOf(1.0) + samplesOf(12.0) + samplesOf(11.0))
      << "a radio going round its tunes keeps them";

  scene().FindPath("Radio")->SetActive(false);
  Mix(0.1);
  EXPECT_EQ(mixer_.samplesHeld(), samplesOf(1.0)) << "the horn stays made, the tunes go";

  // With the horn stopped, the radio is the one source both mixers hear, so the remade tune can be
  // compared sample by sample.
  Source("Cab")->Stop();
  scene().FindPath("Radio")->SetActive(true);
  radio->clip = AudioClip::Find("tune");
  radio->Play();
  AudioMixer fresh(kRate);
  std::vector<float> expected(first.size());
  fresh.Mix(AudioSource::Active(), engine_->time().unscaledTime, expected.data(),
            static_cast<int>(expected.size()));
  const std::vector<float> again = Mix(0.1);
  ASSERT_EQ(again.size(), expected.size());
  for (size_t i = 0; i < again.size(); ++i)
    ASSERT_FLOAT_EQ(again[i], expected[i]) << "sample " << i;
}

}  // namespace
}  // namespace ts
