/*
 * Checks audio sources by loading a one-object scene, running whole frames and reading the
 * playback state back. Most tests go through LoadSource, which has already run one frame when it
 * returns, and then advance with Run. Clips are found by name in a table that belongs to the
 * engine, so tests that rewrite the table's file must build a new engine to see the change. The
 * last test reads the game's own data instead.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

class AudioSourceTest : public SceneFixture {
 protected:
  AudioSource* LoadSource(const std::string& fields) {
    // `fields` is spliced in after a comma, so it must hold at least one JSON member, without
    // braces or a trailing comma.
    EXPECT_TRUE(
        Load(R"({"name": "Speaker", "components": [{"class": "AudioSource", )" + fields + "}]}"))
        << LastLog();
    Frames(1);
    return Get<AudioSource>("Speaker");
  }
  // Runs frames for `seconds` of real time (whole frames, as play scripts do).
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kStep))); }
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOverPitchThenStops) {
  struct Case {
    float pitch;
    double plays;  // seconds
  };
  // The horn lasts 2 s, so it plays for 2 / |pitch|: 1 s at pitch 2 and 4 s at -0.5.
  for (const Case& c : {Case{1, 2.0}, Case{2, 1.0}, Case{-0.5f, 4.0}}) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch));
    AudioSource* source = LoadSource(R"("clip": "horn", "pitch": )" + std::to_string(c.pitch));
    source->Play();
    Run(c.plays - 0.05);
    EXPECT_TRUE(source->isPlaying());
    // time() counts seconds of the clip, not of the clock: at pitch 2, 0.95 s of running gives
    // 1.9. It counts upward for a negative pitch too.
    EXPECT_NEAR(source->time(), (c.plays - 0.05) * std::fabs(c.pitch), 1e-3);
    Run(0.1);
    EXPECT_FALSE(source->isPlaying());
  }
}

TEST_F(AudioSourceTest, ALoopKeepsPlayingAndPlayStartsOver) {
  AudioSource* source = LoadSource(R"("clip": "hum", "loop": true)");
  source->Play();
  Run(3.5);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5, 1e-3);
  source->Play();
  EXPECT_FLOAT_EQ(source->time(), 0);
  // Exact equality holds because no frame runs between Play and this check.
  EXPECT_DOUBLE_EQ(source->startedAt(), Time::unscaledTime());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndTheSourcePlaysWhileAnyDoes) {
  // With no clip of its own, the source can only be playing because of its one-shots.
  AudioSource* source = LoadSource(R"("clip": null)");
  source->PlayOneShot(AudioClip::Find("click"));
  Run(0.15);
  source->PlayOneShot(AudioClip::Find("click"), 0.5f);
  EXPECT_EQ(source->oneShots().size(), 2u);
  Run(0.15);  // the first is over at 0.25 s
  ASSERT_EQ(source->oneShots().size(), 1u);
  // The scale tells the two apart: 0.5 belongs to the second click, which ends at 0.15 + 0.25 =
  // 0.40 s, before the last check at 0.45 s.
  EXPECT_FLOAT_EQ(source->oneShots()[0].volumeScale, 0.5f);
  EXPECT_TRUE(source->isPlaying());
  Run(0.15);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingStopsEverythingAndLeavesTheActiveList) {
  for (bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate ? "object deactivated" : "source disabled");
    AudioSource* source = LoadSource(R"("clip": "hum", "loop": true)");
    source->Play();
    // A looping clip and a one-shot run together, so stopping just one of them would leave
    // isPlaying true.
    source->PlayOneShot(AudioClip::Find("horn"));
    ASSERT_EQ(AudioSource::Active(), std::vector<AudioSource*>{source});
    if (deactivate) {
      Find("Speaker")->SetActive(false);
    } else {
      source->SetEnabled(false);
    }
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(AudioSource::Active().empty());
  }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndAPausedGameKeepsItsSound) {
  AudioSource* source = LoadSource(R"("clip": "horn", "playOnAwake": true)");
  EXPECT_TRUE(source->isPlaying());
  Time::SetTimeScale(0);
  Run(1.0);
  // The extra step is the frame LoadSource ran after the source began playing on awake.
  EXPECT_NEAR(source->time(), 1.0 + kStep, 1e-3);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // The pause outlasts the second or so left of the horn, so a clock that kept counting would have
  // ended it.
  Run(1.5);
  source->UnPause();
  Run(0.9);
  EXPECT_TRUE(source->isPlaying());
  Run(0.2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SceneDataNamesKnownClipsAndKeepsTheVolumeInRange) {
  EXPECT_NEAR(LoadSource(R"("clip": "horn", "volume": 1.7)")->volume, 1, 0);
  EXPECT_NEAR(LoadSource(R"("clip": "horn", "volume": -1)")->volume, 0, 0);
  EXPECT_EQ(LoadSource(R"("clip": "click")")->clip, AudioClip::Find("click"));
  EXPECT_FALSE(
      Load(R"({"name": "Speaker", "components": [{"class": "AudioSource", "clip": "hron"}]})"));
  EXPECT_NE(LastLog().find("Test.json: /objects/0/components/0/clip: no audio clip \"hron\""),
            std::string::npos)
      << LastLog();
}

TEST_F(AudioSourceTest, ABrokenClipTableIsRefusedWholeWithItsEntryNamed) {
  Write("audio/clips.json", R"({"horn": {"length": 2}, "click": {"length": "short"}})");
  // The old engine must go first: assigning directly would construct the new one while the old
  // still lived.
  engine_ = nullptr;
  engine_ = std::make_unique<Engine>(data_.str());
  // The horn's entry is valid, so its absence shows that one bad entry rejects the whole table.
  EXPECT_EQ(AudioClip::Find("horn"), nullptr);
  EXPECT_NE(LastLog().find("clips.json: /click/length: expected a length in seconds"),
            std::string::npos)
      << LastLog();
}

TEST_F(AudioSourceTest, TheClipTableIsReadOncePerEngine) {
  const AudioClip* horn = AudioClip::Find("horn");
  ASSERT_NE(horn, nullptr);
  EXPECT_FLOAT_EQ(horn->length, 2);
  Write("audio/clips.json", R"({"horn": {"length": 3}})");
  // The file now says 3, but the running engine keeps the 2 it read at its start.
  EXPECT_FLOAT_EQ(AudioClip::Find("horn")->length, 2);
  engine_ = nullptr;
  engine_ = std::make_unique<Engine>(data_.str());
  EXPECT_FLOAT_EQ(AudioClip::Find("horn")->length, 3);
}

using AudioClipTableTest = EngineFixture;

TEST_F(AudioClipTableTest, TheGamesClipsAreAllThere) {
  StartEngine(TRACKSIDE_SOURCE_DIR "/data");
  struct Case {
    const char* name;
    float length;
    bool loop;
  };
  const Case cases[] = {
      {"buttonclick", 0.15f, false}, {"horn", 2, false},         {"blink", 0.4f, false},
      {"radio1", 30, false},         {"radio2", 30, false},      {"radio3", 30, false},
      {"dooropen", 1.5f, false},     {"walkietalkie", 3, false}, {"brake", 2.5f, false},
      {"passengers", 4, false},      {"rain", 8, true},          {"engine", 4, true},
      {"menumusic", 60, true},       {"gameplaymusic", 48, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AudioClip* clip = AudioClip::Find(c.name);
    // Stops at the first missing clip, since the lines below dereference it.
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, c.length);
    EXPECT_EQ(clip->loop, c.loop);
    EXPECT_FALSE(clip->synth.empty());
  }
}

}  // namespace
}  // namespace ts
