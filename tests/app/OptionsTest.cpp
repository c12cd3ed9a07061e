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

  Options defaults;
  ASSERT_TRUE(ParseOptions({}, defaults, error));
  EXPECT_EQ(defaults.width, 1280);
  EXPECT_EQ(defaults.height, 720);
  EXPECT_TRUE(defaults.vsync);
  EXPECT_TRUE(defaults.scene.empty());
}

TEST(OptionsTest, BadWindowSizesAreRefusedNamingTheOption) {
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
    Options options;
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, options, error)) << c.args[0];
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(options.width, 1280) << "a refused option changes nothing";
    EXPECT_EQ(options.height, 720);
  }
}

}  // namespace
}  // namespace ts
