// The three route environments as the window draws them: the same level from the same camera
// in each, and the pictures tell the places apart by their light and colour.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "PngTestReader.h"
#include "support/TempData.h"

namespace ts {
namespace {

using Mean = std::array<double, 3>;

// The mean colour of a picture, every fourth pixel of every fourth row.
Mean MeanColour(const PngPicture& picture) {
  Mean sum{};
  int count = 0;
  for (int y = 0; y < picture.height; y += 4) {
    for (int x = 0; x < picture.width; x += 4) {
      const std::vector<int> c = picture.at(x, y);
      for (int k = 0; k < 3; ++k) sum[k] += c[k];
      ++count;
    }
  }
  for (double& channel : sum) channel /= count;
  return sum;
}

class EnvironmentLookTest : public testing::Test {
 protected:
  // The opening of level 13 in environment `mode`, a few seconds after the objective is
  // dismissed; false when the program or the picture fails.
  bool Shoot(int mode, PngPicture& picture, std::string& output) {
    const std::string shot = data_.File("env" + std::to_string(mode) + ".png");
    const std::string script = data_.File("env" + std::to_string(mode) + ".play");
    std::ofstream(script) << "set int vehicle 0\nset int levelno 12\nset int ModeNo " << mode
                          << "\nscene gameplay\nframes 3\npress Ok\nwait 4\nscreenshot " << shot
                          << "\n";
    const std::string log = data_.File("output.txt");
    const std::string command =
        "xvfb-run -a -s '-screen 0 640x480x24' env ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" "
        "'" TRACKSIDE_PROGRAM "' --store :memory: --data '" TRACKSIDE_SOURCE_DIR
        "/data' --width 320 --height 180 --no-vsync --script '" +
        script + "' > '" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && ReadPng(shot, picture);
  }

  TempData data_{"environments"};
};

TEST_F(EnvironmentLookTest, CitySnowAndVillageEachLookTheirOwn) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  Mean means[3];
  for (int mode = 1; mode <= 3; ++mode) {
    PngPicture picture;
    std::string output;
    ASSERT_TRUE(Shoot(mode, picture, output)) << "environment " << mode << ": " << output;
    means[mode - 1] = MeanColour(picture);
  }
  const Mean& city = means[0];
  const Mean& snow = means[1];
  const Mean& village = means[2];
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      double apart = 0;
      for (int k = 0; k < 3; ++k) apart += std::abs(means[a][k] - means[b][k]);
      EXPECT_GT(apart, 30) << "environments " << a + 1 << " and " << b + 1 << " look alike";
    }
  }
  // Red less blue: the snow's light is the coldest and the village's the warmest.
  auto warmth = [](const Mean& m) { return m[0] - m[2]; };
  EXPECT_LT(warmth(snow), warmth(city));
  EXPECT_GT(warmth(village), warmth(city));
  EXPECT_GT(snow[0] + snow[1] + snow[2], city[0] + city[1] + city[2]) << "snow is bright";
}

}  // namespace
}  // namespace ts
