/*
 * Checks ParseOptions on argument lists alone, without starting the game. A test hands over the
 * words that would follow the program name, then reads either the filled Options or the error
 * text. Refusals are mostly kept in tables of arguments and expected message, and the messages are
 * compared word for word, so rewording one means changing its row here. The cases cover two kinds
 * of refusal: a value that is missing or out of range, and two options that cannot go together.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace ts {
namespace {

TEST(OptionsTest, WindowOptionsAndTheStartScene) {
  Options options;
  std::string error;
  ASSERT_TRUE(ParseOptions(
      {"--width", "800", "--height", "600", "--no-vsync", "--scene", "gameplay"}, options, error))
      << error;
  EXPECT_EQ(options.width, 800);
  EXPECT_EQ(options.height, 600);
  EXPECT_FALSE(options.vsync);
  EXPECT_EQ(options.scene, "gameplay");
  EXPECT_FALSE(options.headless);

  // An empty list is accepted and leaves the defaults, with an empty scene name meaning that none
  // was asked for.
  Options defaults;
  ASSERT_TRUE(ParseOptions({}, defaults, error));
  EXPECT_EQ(defaults.width, 1280);
  EXPECT_EQ(defaults.height, 720);
  EXPECT_TRUE(defaults.vsync);
  EXPECT_TRUE(defaults.scene.empty());
}

TEST(OptionsTest, BadWindowSizesAreRefusedNamingTheOption) {
  // The rows cover text that is no number, numbers on both sides of the range, and an option at
  // the end with nothing after it. "-800" is taken as the value of --width and refused for its
  // size, not read as another option.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--width", "wide"},
       "--width needs a whole number of points from 64 to 16384, got \"wide\""},
      {{"--height", "10"}, "--height needs a whole number of points from 64 to 16384, got \"10\""},
      {{"--width", "99999"},
       "--width needs a whole number of points from 64 to 16384, got \"99999\""},
      {{"--width", "-800"},
       "--width needs a whole number of points from 64 to 16384, got \"-800\""},
      {{"--height"}, "--height needs a value"},
      {{"--scene"}, "--scene needs a value"},
  };
  for (const auto& c : cases) {
    // Made anew for each row, so the default sizes checked below cannot be hidden by what an
    // earlier row left.
    Options options;
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, options, error)) << c.args[0];
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(options.width, 1280) << "a refused option changes nothing";
    EXPECT_EQ(options.height, 720);
  }
}

TEST(OptionsTest, AQualityPresetIsOneOfTheSix) {
  Options options;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--quality", "0"}, options, error)) << error;
  EXPECT_EQ(options.quality, 0);
  ASSERT_TRUE(ParseOptions({"--quality", "5"}, options, error)) << error;
  EXPECT_EQ(options.quality, 5);
  // 6 and -1 lie just outside the range. "2.5" begins with a valid digit, so the whole text has to
  // be read, not only its start.
  for (const char* bad : {"6", "-1", "high", "2.5"}) {
    Options refused;
    EXPECT_FALSE(ParseOptions({"--quality", bad}, refused, error)) << bad;
    EXPECT_EQ(error, std::string("--quality needs a preset from 0 to 5, got \"") + bad + "\"");
    // The preset is optional, and a refused one stays unset; it does not fall back to some number.
    EXPECT_FALSE(refused.quality.has_value());
  }
}

TEST(OptionsTest, TheViewerTakesASceneAShotAndACamera) {
  Options options;
  std::string error;
  ASSERT_TRUE(ParseOptions(
      {"--view", "gameplay", "--screenshot", "shot.png", "--camera", "-30,25.5,200,40,-25"},
      options, error))
      << error;
  EXPECT_EQ(options.view, "gameplay");
  EXPECT_EQ(options.screenshot, "shot.png");
  ASSERT_TRUE(options.camera.has_value());
  // The order is X, Y, Z, yaw, pitch: the camera stands at (-30, 25.5, 200), turned 40 degrees and
  // pitched -25. The leading minus does not make the argument look like an option. All five values
  // are exact in a float, so they can be compared with ==.
  EXPECT_EQ(*options.camera, (std::array<float, 5>{-30, 25.5f, 200, 40, -25}));

  Options defaults;
  ASSERT_TRUE(ParseOptions({"--scene", "gameplay"}, defaults, error));
  EXPECT_TRUE(defaults.view.empty()) << "the game itself never opens the viewer";
  EXPECT_TRUE(defaults.screenshot.empty());
  EXPECT_FALSE(defaults.camera.has_value());
}

TEST(OptionsTest, ViewerOptionsThatCannotWorkAreRefused) {
  // The camera rows are the subtle ones: four and six numbers are both refused, "1,2,,4,5" has the
  // right number of commas but an empty third field, and "nan" is refused although common float
  // parsers accept it.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--view"}, "--view needs a value"},
      {{"--screenshot", "a.png"}, "--screenshot needs --view"},
      {{"--camera", "0,0,0,0,0"}, "--camera needs --view"},
      {{"--view", "gameplay", "--headless"}, "--view cannot go with --headless"},
      {{"--script", "a.play", "--view", "gameplay"}, "--view cannot go with --script"},
      {{"--view", "g", "--camera", "1,2,3,4"},
       "--camera needs X,Y,Z,YAW,PITCH (metres and degrees), got \"1,2,3,4\""},
      {{"--view", "g", "--camera", "1,2,3,4,5,6"},
       "--camera needs X,Y,Z,YAW,PITCH (metres and degrees), got \"1,2,3,4,5,6\""},
      {{"--view", "g", "--camera", "1,2,,4,5"},
       "--camera needs X,Y,Z,YAW,PITCH (metres and degrees), got \"1,2,,4,5\""},
      {{"--view", "g", "--camera", "1,2,nan,4,5"},
       "--camera needs X,Y,Z,YAW,PITCH (metres and degrees), got \"1,2,nan,4,5\""},
  };
  for (const auto& c : cases) {
    Options options;
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, options, error)) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

// The bare window is a baseline for the window's memory: it plays, shows and records nothing.
TEST(OptionsTest, TheBareWindowGoesAlone) {
  Options options;
  std::string error;
  // A frame count and the vsync switch may go with the bare window, as neither adds anything to
  // it.
  ASSERT_TRUE(ParseOptions({"--bare-window", "--frames", "300", "--no-vsync"}, options, error))
      << error;
  EXPECT_TRUE(options.bareWindow);
  EXPECT_EQ(options.frames, 300);
  Options defaults;
  ASSERT_TRUE(ParseOptions({}, defaults, error));
  EXPECT_FALSE(defaults.bareWindow);
  // Conflicts name --bare-window first whatever the order typed, as the row that begins with
  // --script shows. They therefore have to be judged once all the arguments are known.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--bare-window", "--headless"}, "--bare-window cannot go with --headless"},
      {{"--script", "a.play", "--bare-window"}, "--bare-window cannot go with --script"},
      {{"--bare-window", "--view", "gameplay"}, "--bare-window cannot go with --view"},
      {{"--bare-window", "--record", "run.play"}, "--bare-window cannot go with --record"},
  };
  for (const auto& c : cases) {
    Options refused;
    EXPECT_FALSE(ParseOptions(c.args, refused, error)) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

// A recording is of a player in the window: a script, with or without one, is already a script.
TEST(OptionsTest, ARecordingIsOfTheWindow) {
  Options options;
  std::string error;
  // A script may drive the window while it is being recorded; what a recording cannot go with is
  // the headless run and the viewer.
  ASSERT_TRUE(ParseOptions({"--record", "run.play", "--script", "input.play"}, options, error))
      << error;
  EXPECT_EQ(options.record, "run.play");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--record"}, "--record needs a value"},
      {{"--record", "run.play", "--headless"}, "--record cannot go with --headless"},
      {{"--view", "gameplay", "--record", "run.play"}, "--record cannot go with --view"},
  };
  for (const auto& c : cases) {
    Options refused;
    EXPECT_FALSE(ParseOptions(c.args, refused, error)) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

// An empty --store would fall back to the player's own store; an empty --script to no script.
TEST(OptionsTest, EmptyPathsAndUnknownLogLevelsAreRefused) {
  // An empty argument and a missing one are told apart: --store followed by "" gets its own
  // message, while --log-level with nothing after it gets the general "needs a value".
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--store", ""}, "--store needs a path (or :memory:), got an empty one"},
      {{"--script", ""}, "--script needs a file, got an empty path"},
      {{"--log-level", "loud"}, "--log-level needs info or debug, got \"loud\""},
      {{"--log-level"}, "--log-level needs a value"},
  };
  for (const auto& c : cases) {
    Options options;
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, options, error)) << c.args[0];
    EXPECT_EQ(error, c.message);
  }
  Options options;
  std::string error;
  // Read before parsing, so this is the default level; the debug level below then has to come from
  // the arguments.
  EXPECT_EQ(options.logLevel, LogLevel::Info);
  ASSERT_TRUE(ParseOptions({"--log-level", "debug", "--store", ":memory:"}, options, error))
      << error;
  EXPECT_EQ(options.logLevel, LogLevel::Debug);
  // The special name is passed through as it was typed, not turned into a path.
  EXPECT_EQ(options.store, ":memory:");
}

}  // namespace
}  // namespace ts
