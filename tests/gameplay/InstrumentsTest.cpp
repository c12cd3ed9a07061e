/*
 * Runs the speedometer, the engine sound and the sound manager in one small scene and checks what
 * they leave on images, texts and audio sources. Before each test one frame runs, and the manager
 * and its two sources are looked up. A test then changes an input, such as a body's position, a
 * controller's speed, a stored switch or a direct call, and lets frames of 0.02 s pass where time
 * matters. The clips have declared lengths, so waiting for a sound to end is a matter of counting
 * frames.
 */
#include <fstream>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "gameplay/SoundManager.h"
#include "gameplay/SpeedoMeterWorking.h"
#include "gameplay/TrainSoundController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/spline/SplineController.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ts {
namespace {

// A speedometer on a body the test moves, an engine sound on a spline controller, and the sound
// manager with short clips so their end can be waited for.
constexpr const char* kScene = R"json({"objects": [
  {"name": "Dial", "components": [{"class": "RectTransform"}],
   "children": [{"name": "Needle", "components": [{"class": "RectTransform"}, {"class": "Image"}]},
                {"name": "Number", "components": [{"class": "RectTransform"}, {"class": "Text"}]}]},
  {"name": "Train", "components": [{"class": "Rigidbody"},
     {"class": "SpeedoMeterWorking", "needleSprite": "Dial/Needle", "sppedText": "Dial/Number"}]},
  {"name": "Engine", "components": [{"class": "SplineController"}, {"class": "AudioSource", "clip": "engine"},
     {"class": "TrainSoundController"}]},
  {"name": "Sound", "components": [{"class": "SoundManager", "source1": "Sound/Music", "source2": "Sound/Effects",
     "buttonclick": "click", "HornSoundclip": "horn", "radiosounds": ["r0", "r1", "r2"],
     "walkieTalkieSound": "walkie", "trainBrakeSound": "brake"}],
   "children": [{"name": "Music", "components": [{"class": "AudioSource"}]},
                {"name": "Effects", "components": [{"class": "AudioSource"}]}]}
]})json";

class InstrumentsTest : public GameplayFixture {
 protected:
  // The clip list and the scene must be on disk before Start, which builds the engine on that
  // folder and loads the scene from it. The three pointers are looked up last, because they point
  // into the scene just loaded.
  void SetUp() override {
    GameplayFixture::SetUp();
    data_.Write("audio/clips.json",
                R"({"engine": {"length": 5}, "click": {"length": 0.1}, "horn": {"length": 2},)"
                R"( "brake": {"length": 1}, "walkie": {"length": 3}, "r0": {"length": 30},)"
                R"( "r1": {"length": 30}, "r2": {"length": 30}})");
    WriteScene("gameplay", kScene);
    Start("gameplay");
    Frames(1, 0.02f);
    sound_ = Get<SoundManager>("Sound");
    effects_ = Get<AudioSource>("Sound/Effects");
    music_ = Get<AudioSource>("Sound/Music");
  }

  // Borrowed from the running engine's scene: they hold until the engine is reset in TearDown or
  // by another Start.
  SoundManager* sound_ = nullptr;
  AudioSource* effects_ = nullptr;
  AudioSource* music_ = nullptr;
};

// 0.2 units in 0.02 s is 10 units per second, and 10 * 3.6 = 36. The needle turns by -36 degrees,
// which reads as 324 because the angle is reported between 0 and 360.
TEST_F(InstrumentsTest, TenUnitsPerSecondReadsThirtySixOnNeedleAndNumber) {
  GameObject* train = GameObject::Find("Train");
  // One fixed step per frame, 0.2 units each: 10 units per second.
  for (int i = 1; i <= 20; ++i) {
    train->transform()->SetPosition({0, 0, 0.2f * i});
    Frames(1, 0.02f);
  }
  EXPECT_NEAR(Get<Image>("Dial/Needle")->transform()->localEulerAngles().z, 360 - 36, 1e-2);
  EXPECT_EQ(Get<Text>("Dial/Number")->text, "36");
}

// The body jumps from z = 2 to z = 50 while the time scale is zero. Had the dial measured that
// jump, the number would have left 36; the ASSERT before it makes sure the dial was showing a real
// speed first.
TEST_F(InstrumentsTest, TheDialRestsWhileTheGameIsPaused) {
  GameObject* train = GameObject::Find("Train");
  for (int i = 1; i <= 10; ++i) {
    train->transform()->SetPosition({0, 0, 0.2f * i});
    Frames(1, 0.02f);
  }
  ASSERT_EQ(Get<Text>("Dial/Number")->text, "36");
  Time::SetTimeScale(0);
  train->transform()->SetPosition({0, 0, 50});
  Frames(10, 0.02f);
  EXPECT_EQ(Get<Text>("Dial/Number")->text, "36");
}

TEST_F(InstrumentsTest, EngineVolumeAndPitchFollowTheSpeed) {
  struct Case {
    float speed, volume, pitch;
  };
  // The volumes are speed / 37.5 with a ceiling of 1: 30 gives 0.8, and 60 would give 1.6 but
  // reads 1. The pitches fit speed / 20 held between 0.8 and 1.2: 16 lands on the floor, 20 gives
  // 1.0, and 30 would give 1.5 but stops at 1.2.
  const std::vector<Case> cases = {{0, 0, 0.8f},
                                   {16, 16 / 37.5f, 0.8f},
                                   {20, 20 / 37.5f, 1.0f},
                                   {30, 0.8f, 1.2f},
                                   {60, 1, 1.2f}};
  auto* audio = Get<AudioSource>("Engine");
  for (const Case& c : cases) {
    Get<SplineController>("Engine")->speed = c.speed;
    Frames(1, 0.02f);
    EXPECT_NEAR(audio->volume, c.volume, 1e-5) << "speed " << c.speed;
    EXPECT_NEAR(audio->pitch, c.pitch, 1e-5) << "speed " << c.speed;
  }
}

// The argument says whether sound is wanted, so false disables the sources. The engine's source
// sits on another object than the manager's two and has to follow the same call.
TEST_F(InstrumentsTest, PausingSoundsSwitchesSourcesAndEngineTogether) {
  sound_->pauseSounds(false);
  EXPECT_FALSE(music_->enabled());
  EXPECT_FALSE(effects_->enabled());
  EXPECT_FALSE(Get<AudioSource>("Engine")->enabled());
  Prefs::SetInt("sounds", 1);  // the stored switches are not asked
  sound_->pauseSounds(true);
  EXPECT_TRUE(effects_->enabled());
  EXPECT_TRUE(Get<AudioSource>("Engine")->enabled());
}

// A stored 1 means off. The music source therefore returns for 0 and stays disabled for 1, while
// the effects source returns in both passes.
TEST_F(InstrumentsTest, MusicSwitchedOffStaysOffWhenSoundsComeBackAfterAPause) {
  for (const int music : {0, 1}) {
    SCOPED_TRACE("stored music " + std::to_string(music));
    Prefs::SetInt("music", music);
    sound_->pauseSounds(false);
    sound_->pauseSounds(true);
    EXPECT_EQ(music_->enabled(), music != 1);
    EXPECT_TRUE(effects_->enabled());
  }
}

// The limit is inclusive. The quiet case comes first, since after 5.0 the source is busy and could
// no longer show that 4.9 starts nothing.
TEST_F(InstrumentsTest, BrakeSquealsFromFiveUnitsWhenTheEffectsAreIdle) {
  sound_->trainBrakeSounds(4.9f);
  EXPECT_FALSE(effects_->isPlaying());
  sound_->trainBrakeSounds(5.0f);
  EXPECT_TRUE(effects_->isPlaying());
}

TEST_F(InstrumentsTest, ASecondHornWhileTheFirstPlaysIsIgnored) {
  sound_->HornSound();
  Frames(75, 0.02f);  // 1.5 s into the 2 s horn
  sound_->HornSound();
  Frames(30, 0.02f);  // 2.1 s: a restarted horn would still sound
  EXPECT_FALSE(effects_->isPlaying());
  // With the source idle again the horn is accepted, so the refusal above came from the playing
  // clip and is not a lasting lock.
  sound_->HornSound();
  EXPECT_TRUE(effects_->isPlaying());
  EXPECT_EQ(effects_->clip, AudioClip::Find("horn"));
}

TEST_F(InstrumentsTest, AfterTheWalkieTalkieEffectsPlayAtHalfVolumeUntilReset) {
  sound_->CheckPostSound(true);
  EXPECT_TRUE(effects_->isPlaying());
  EXPECT_FLOAT_EQ(effects_->volume, 0.5f);
  // 200 frames are 4 s, longer than the 3 s walkie clip, so the source is idle when the click
  // starts. The click itself leaves the volume alone.
  Frames(200, 0.02f);  // the call has ended
  sound_->ButtonClickSound();
  EXPECT_FLOAT_EQ(effects_->volume, 0.5f);
  sound_->CheckPostSound(true);  // while the click plays: back to full
  EXPECT_FLOAT_EQ(effects_->volume, 1.0f);
  // 0.2 s outlasts the 0.1 s click. The next call finds the source idle and halves the volume
  // again, which gives the call with false something to reset.
  Frames(10, 0.02f);
  sound_->CheckPostSound(true);
  ASSERT_FLOAT_EQ(effects_->volume, 0.5f);
  sound_->CheckPostSound(false);
  EXPECT_FLOAT_EQ(effects_->volume, 1.0f);
}

// No frames run between the calls, so each call by itself moves the radio on. The fourth is the
// rest and leaves r2 as the clip; the fifth wraps round to r0.
TEST_F(InstrumentsTest, TheRadioPlaysEachStationThenRestsThenStartsOver) {
  const std::vector<std::string> expected = {"r0", "r1", "r2", "r2", "r0"};
  for (const std::string& clip : expected) {
    sound_->RadioSounds();
    EXPECT_EQ(music_->clip, AudioClip::Find(clip));
  }
}

TEST_F(InstrumentsTest, StoredSwitchesAreAskedAtEveryCall) {
  Prefs::SetInt("sounds", 1);
  sound_->ButtonClickSound();
  sound_->HornSound();
  EXPECT_FALSE(effects_->isPlaying());
  Prefs::SetInt("music", 1);
  sound_->RadioSounds();
  // The scene gives the music source no clip, so a null clip here shows that no station was
  // chosen.
  EXPECT_EQ(music_->clip, nullptr);
  Prefs::SetInt("sounds", 0);
  sound_->ButtonClickSound();
  EXPECT_TRUE(effects_->isPlaying());
}

}  // namespace
}  // namespace ts
