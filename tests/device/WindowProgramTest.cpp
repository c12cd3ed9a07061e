// The program itself in a real window: a known scene drawn and its screenshot's pixels checked,
// and a clear refusal when there is no display to open a window on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "PngTestReader.h"
#include "support/TempData.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

class WindowProgramTest : public testing::Test {
 protected:
  // Runs the program on the test scenes with `args`; returns its exit code, output in `output`.
  int Run(const std::string& prefix, const std::string& args, std::string& output) {
    const std::string log = data_.File("output.txt");
    // Mesa's software GL keeps threads that LeakSanitizer's exit scan crashes on; the address
    // and undefined-behaviour checks stay on.
    const std::string command =
        prefix +
        " env ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" '" TRACKSIDE_PROGRAM
        "' --store :memory: --data '" +
        std::string(TRACKSIDE_SOURCE_DIR) + "/tests/device/data' " + args + " > '" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    output = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Script(const std::string& text) {
    const std::string path = data_.File("shot.play");
    std::ofstream(path) << text;
    return path;
  }
  // The second frame of test scene `scene` at preset `quality`, 320 x 180, under Xvfb.
  void ShotAt(const std::string& scene, int quality, PngPicture& picture) {
    const std::string shot = data_.File(scene + std::to_string(quality) + ".png");
    std::string output;
    ASSERT_EQ(Run("xvfb-run -a -s '-screen 0 640x480x24'",
                  "--width 320 --height 180 --no-vsync --quality " + std::to_string(quality) +
                      " --script '" +
                      Script("scene " + scene + "\nframes 2\nscreenshot " + shot + "\n") + "'",
                  output),
              0)
        << output;
    ASSERT_TRUE(ReadPng(shot, picture)) << output;
  }

  TempData data_{"window"};
};

bool HaveXvfb() {
  return std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
}

TEST_F(WindowProgramTest, DrawsTheSkyAndTheSceneWhereTheCameraSeesThem) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  const std::string shot = data_.File("shot.png");
  std::string output;
  const int code = Run("xvfb-run -a -s '-screen 0 640x480x24'",
                       "--width 320 --height 180 --no-vsync --script '" +
                           Script("scene WindowTest\nframes 2\nscreenshot " + shot + "\n") + "'",
                       output);
  ASSERT_EQ(code, 0) << output;
  PngPicture picture;
  ASSERT_TRUE(ReadPng(shot, picture)) << output;
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 180);

  const struct {
    const char* what;
    int x, y;
    int dominant;  // 0 red, 1 green, 2 blue: the channel that must lead by a margin
  } probes[] = {
      {"the day sky at the top", 160, 3, 2},
      {"the red box in front of the camera", 160, 100, 0},
      {"the grass at the bottom left", 15, 170, 1},
      // A quarter of the radial gauge, clockwise from the top: its top-right quarter alone.
      {"the gauge's filled quarter", 295, 25, 0},
      {"the sky beside the gauge's quarter", 270, 25, 2},
      {"the sky below the gauge's quarter", 295, 50, 2},
  };
  for (const auto& probe : probes) {
    const std::vector<int> c = picture.at(probe.x, probe.y);
    for (int other = 0; other < 3; ++other) {
      if (other == probe.dominant) continue;
      EXPECT_GT(c[probe.dominant], c[other] + 30)
          << probe.what << " at " << probe.x << "," << probe.y << " is " << c[0] << "," << c[1]
          << "," << c[2];
    }
  }
  EXPECT_GT(picture.at(160, 100)[0], 150) << "the box faces the sun";
}

// The view drawn at half the pixels each way is stretched over the whole window, its shapes where
// the full view has them (only their edges softer), and the flat layer over it as sharp as ever.
TEST_F(WindowProgramTest, AViewDrawnAtHalfThePixelsFillsTheWindowUnderASharpInterface) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  PngPicture shots[2];
  for (int half : {0, 1}) {
    const std::string shot = data_.File("scaled" + std::to_string(half) + ".png");
    std::string output;
    ASSERT_EQ(Run(std::string(half != 0 ? "TRACKSIDE_VIEW_SCALE=0.5 " : "") +
                      "xvfb-run -a -s '-screen 0 640x480x24'",
                  "--width 320 --height 180 --no-vsync --script '" +
                      Script("scene WindowTest\nframes 2\nscreenshot " + shot + "\n") + "'",
                  output),
              0)
        << output;
    ASSERT_TRUE(ReadPng(shot, shots[half])) << output;
  }
  const PngPicture &full = shots[0], &half = shots[1];
  ASSERT_EQ(full.width, half.width);
  ASSERT_EQ(full.height, half.height);
  int differing = 0;
  for (int y = 0; y < full.height; ++y) {
    for (int x = 0; x < full.width; ++x) {
      const std::vector<int> a = full.at(x, y), b = half.at(x, y);
      for (int channel = 0; channel < 3; ++channel) {
        if (std::abs(a[channel] - b[channel]) > 24) {
          ++differing;
          break;
        }
      }
    }
  }
  EXPECT_LT(differing, full.width * full.height / 20) << "only the shapes' edges soften";
  EXPECT_GT(half.at(160, 100)[0], half.at(160, 100)[2] + 30) << "the red box in the middle";
  EXPECT_GT(half.at(15, 170)[1], half.at(15, 170)[0] + 30) << "the grass at the bottom left";
  EXPECT_GT(half.at(318, 178)[2] + half.at(318, 178)[1], 30) << "the view reaches the far corner";
  for (const auto& [x, y] : {std::pair{295, 25}, std::pair{300, 20}}) {
    EXPECT_EQ(half.at(x, y), full.at(x, y))
        << "the gauge, drawn over the view, at " << x << "," << y;
  }
}

// Pixels of the picture's left or right half that `match` accepts.
template <class Match>
int CountIn(const PngPicture& picture, bool left, Match match) {
  int count = 0;
  const int from = left ? 0 : picture.width / 2, to = left ? picture.width / 2 : picture.width;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = from; x < to; ++x) count += match(picture.at(x, y)) ? 1 : 0;
  }
  return count;
}

bool Red(const std::vector<int>& c) {
  return c[0] > c[1] + 100 && c[0] > c[2] + 100;
}
bool Cyan(const std::vector<int>& c) {
  return c[1] > c[0] + 100 && c[2] > c[0] + 100;
}

TEST_F(WindowProgramTest, TheViewerMarksTriggerVolumesAndWaypointChainsAndTheGameDoesNot) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  const std::string viewed = data_.File("viewed.png"), played = data_.File("played.png");
  const std::string xvfb = "xvfb-run -a -s '-screen 0 640x480x24'";
  std::string output;
  // The viewer starts where the scene's camera is, so both pictures look from the same place.
  ASSERT_EQ(
      Run(xvfb, "--width 320 --height 180 --view ViewerTest --screenshot '" + viewed + "'", output),
      0)
      << output;
  ASSERT_EQ(Run(xvfb,
                "--width 320 --height 180 --no-vsync --script '" +
                    Script("scene ViewerTest\nframes 2\nscreenshot " + played + "\n") + "'",
                output),
            0)
      << output;
  PngPicture view, game;
  ASSERT_TRUE(ReadPng(viewed, view)) << output;
  ASSERT_TRUE(ReadPng(played, game)) << output;
  // The "over" volume stands left of the camera in red; the route's first waypoint, right of it,
  // has its cyan ball.
  EXPECT_GT(CountIn(view, true, Red), 40) << "the trigger volume's wireframe";
  EXPECT_EQ(CountIn(view, false, Red), 0) << "nothing red on the route's side";
  EXPECT_GT(CountIn(view, false, Cyan), 40) << "the route's first waypoint";
  EXPECT_EQ(CountIn(view, true, Cyan), 0) << "nothing cyan on the volume's side";
  EXPECT_EQ(CountIn(game, true, Red) + CountIn(game, false, Red), 0) << "the game shows no volume";
  EXPECT_EQ(CountIn(game, true, Cyan) + CountIn(game, false, Cyan), 0) << "nor a waypoint";
}

TEST_F(WindowProgramTest, ThePresetsWithShadowsDarkenTheGroundUnderABoxAndTheOthersDoNot) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  std::map<int, PngPicture> shots;
  // The low preset (0), the settings panel's shadows off (3) and on (4).
  for (int quality : {0, 3, 4}) {
    ASSERT_NO_FATAL_FAILURE(ShotAt("ShadowTest", quality, shots[quality]));
  }
  // Where the box's shadow falls (below it on the screen), and open ground far from it.
  const auto brightness = [](const PngPicture& p, int x, int y) {
    const std::vector<int> c = p.at(x, y);
    return c[0] + c[1] + c[2];
  };
  const int under3 = brightness(shots[3], 164, 84), under4 = brightness(shots[4], 164, 84);
  const int open3 = brightness(shots[3], 60, 150), open4 = brightness(shots[4], 60, 150);
  EXPECT_LT(under4, under3 - 150) << "preset 4 casts the box's shadow on the ground";
  EXPECT_NEAR(under3, open3, 30) << "preset 3 casts none: the ground under the box is lit";
  EXPECT_NEAR(open3, open4, 30) << "the open ground is lit alike in both";
  const int under0 = brightness(shots[0], 164, 84), open0 = brightness(shots[0], 60, 150);
  EXPECT_NEAR(under0, open0, 30) << "the low preset casts none either";
  EXPECT_LT(under4, under0 - 150);
}

TEST_F(WindowProgramTest, TheShadeTakesTheSunsShareOfEachSurfaceAndLeavesWhatGlows) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  // Seen from straight above: a plain, a grass and a lit-up (emissive) tile in the shade of a
  // roof, and the same three in the open sun. Preset 3 draws them unshadowed, preset 4 with the
  // sun's shadows, the same pixels otherwise, so the grass's pattern is the same in both.
  PngPicture open, shadowed;
  ASSERT_NO_FATAL_FAILURE(ShotAt("ShadeTest", 3, open));
  ASSERT_NO_FATAL_FAILURE(ShotAt("ShadeTest", 4, shadowed));
  // Preset 4's brightness over preset 3's, over a tile's middle.
  const auto ratio = [&](int x, int y) {
    double lit = 0, shaded = 0;
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        for (int c = 0; c < 3; ++c) {
          lit += open.at(x + dx, y + dy)[c];
          shaded += shadowed.at(x + dx, y + dy)[c];
        }
      }
    }
    return shaded / lit;
  };
  constexpr int kLeft = 144, kMiddle = 160, kRight = 176, kShade = 79, kSun = 43;
  for (int x : {kLeft, kMiddle, kRight}) {
    EXPECT_NEAR(ratio(x, kSun), 1.0, 0.02) << "in the open sun shadows change nothing, x " << x;
  }
  // Ambient 0.3 against the sun's 0.8 at 60 degrees: the shade keeps 0.3 / (0.3 + 0.69).
  const double plain = ratio(kLeft, kShade), grass = ratio(kMiddle, kShade);
  EXPECT_NEAR(plain, 0.3, 0.05) << "a plain tile keeps its ambient light in the shade";
  EXPECT_NEAR(grass, plain, 0.03) << "the pattern scales the ambient and the sun's light alike";
  EXPECT_NEAR(ratio(kRight, kShade), 1.0, 0.02) << "what glows ignores the light and the shade";
}

TEST_F(WindowProgramTest, TheSunShowsAsADiscInTheSkyWhereTheLightComesFrom) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  // The camera looks level over an empty world; the light falls from low ahead of it, or from
  // low behind it. The sun's disc is the only near-white thing the day sky can hold.
  const auto sunlit = [](const PngPicture& p, int& top) {
    int count = 0;
    top = p.height;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const std::vector<int> c = p.at(x, y);
        if (c[0] > 220 && c[1] > 200 && c[2] > 150) {
          ++count;
          top = std::min(top, y);
        }
      }
    }
    return count;
  };
  PngPicture ahead, behind;
  ASSERT_NO_FATAL_FAILURE(ShotAt("SunAheadTest", 0, ahead));
  ASSERT_NO_FATAL_FAILURE(ShotAt("SunBehindTest", 0, behind));
  int topAhead = 0, topBehind = 0;
  EXPECT_GT(sunlit(ahead, topAhead), 40) << "a disc of a few pixels' radius ahead";
  EXPECT_LT(topAhead, ahead.height / 2) << "above the horizon, as the light falls from above";
  EXPECT_EQ(sunlit(behind, topBehind), 0) << "no disc where the light comes from behind";
}

TEST_F(WindowProgramTest, OnlyTheRichestPresetSmoothsTheEdgesOfASolid) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  // A white box turned on dark ground, seen from straight above under a sun straight above: each
  // pixel is either box or ground, unless an edge crosses it and the preset blends the two.
  const auto blended = [](const PngPicture& p) {
    int count = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const int v = p.at(x, y)[1];
        if (v > 60 && v < 180) ++count;
      }
    }
    return count;
  };
  std::map<int, int> edges;
  for (int quality : {0, 3, 4, 5}) {
    PngPicture picture;
    ASSERT_NO_FATAL_FAILURE(ShotAt("EdgeTest", quality, picture));
    edges[quality] = blended(picture);
  }
  EXPECT_GT(edges[5], 100) << "preset 5 blends the pixels along the box's four slanting edges";
  EXPECT_LT(edges[4], 20) << "preset 4 casts shadows but draws each pixel box or ground";
  EXPECT_LT(edges[3], 20) << "preset 3 draws each pixel box or ground";
  EXPECT_LT(edges[0], 20) << "and so does the low preset";
}

TEST_F(WindowProgramTest, TheLowestPresetDrawsAQuarterOfTheDecor) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  const std::string xvfb = "xvfb-run -a -s '-screen 0 640x480x24'";
  std::map<int, int> red;
  for (int quality : {0, 3}) {
    const std::string shot = data_.File("decor" + std::to_string(quality) + ".png");
    std::string output;
    ASSERT_EQ(Run(xvfb,
                  "--width 320 --height 180 --no-vsync --quality " + std::to_string(quality) +
                      " --script '" +
                      Script("scene DecorTest\nframes 2\nscreenshot " + shot + "\n") + "'",
                  output),
              0)
        << output;
    PngPicture picture;
    ASSERT_TRUE(ReadPng(shot, picture)) << output;
    red[quality] = CountIn(picture, true, Red) + CountIn(picture, false, Red);
  }
  // Eight red buildings of the city in a row: preset 0 keeps two of them.
  ASSERT_GT(red[3], 400) << "all eight show at preset 3";
  EXPECT_NEAR(red[0], red[3] / 4, red[3] / 10) << "a quarter of them at preset 0";
}

TEST_F(WindowProgramTest, TheLowestPresetCutsTheDrawDistance) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  const std::string xvfb = "xvfb-run -a -s '-screen 0 640x480x24'";
  std::map<int, PngPicture> shots;
  for (int quality : {0, 3}) {
    const std::string shot = data_.File("distance" + std::to_string(quality) + ".png");
    std::string output;
    ASSERT_EQ(Run(xvfb,
                  "--width 320 --height 180 --no-vsync --quality " + std::to_string(quality) +
                      " --script '" +
                      Script("scene DistanceTest\nframes 2\nscreenshot " + shot + "\n") + "'",
                  output),
              0)
        << output;
    ASSERT_TRUE(ReadPng(shot, shots[quality])) << output;
  }
  // Deep blue, unlike the pale blue of the sky.
  const auto blue = [](const std::vector<int>& c) { return c[0] < 90 && c[1] < 110 && c[2] > 150; };
  // The camera's far clip is 100 m: the blue box at 30 m shows in both, the red one at 70 m only
  // where the whole far clip is drawn (preset 0 draws 45 m).
  EXPECT_GT(CountIn(shots[3], false, Red), 40);
  EXPECT_EQ(CountIn(shots[0], false, Red), 0);
  EXPECT_GT(CountIn(shots[3], true, blue), 40);
  EXPECT_NEAR(CountIn(shots[0], true, blue), CountIn(shots[3], true, blue), 10);
}

// How many pixels of two pictures of one size differ by more than a rounding in some channel.
int Differing(const PngPicture& one, const PngPicture& other) {
  int differing = 0;
  for (int y = 0; y < one.height; ++y) {
    for (int x = 0; x < one.width; ++x) {
      const std::vector<int> a = one.at(x, y), b = other.at(x, y);
      for (int channel = 0; channel < 3; ++channel) {
        if (std::abs(a[channel] - b[channel]) > 8) {
          ++differing;
          break;
        }
      }
    }
  }
  return differing;
}

bool HaveXdotool() {
  return std::system("command -v xdotool > /dev/null 2>&1") == 0;
}

bool Amber(const std::vector<int>& c) {
  return c[0] > 200 && c[1] > 140 && c[2] < 110;
}
bool NearBlack(const std::vector<int>& c) {
  return c[0] < 60 && c[1] < 60 && c[2] < 60;
}

TEST_F(WindowProgramTest, TabRingsOneButtonAtATimeOnLightAndDarkAndEnterWorksIt) {
  if (!HaveXvfb() || !HaveXdotool()) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const std::string light = data_.File("light.png"), dark = data_.File("dark.png");
  // Each button's click sets the marker slider, so the script knows when the keys have come;
  // it waits in frames, which run fast, so the limit is generous for a loaded machine.
  const std::string script = Script(
      "scene FocusTest\n"
      "until value Canvas/Marker:Slider.value >= 1 timeout 600\nframes 2\nscreenshot " +
      light +
      "\n"
      "until value Canvas/Marker:Slider.value >= 2 timeout 600\nframes 2\nscreenshot " +
      dark + "\n");
  // Real X key presses, once the window is up and again once the first picture is written.
  const std::string keys = data_.File("keys.sh");
  std::ofstream(keys)
      << "for i in $(seq 400); do xdotool search --onlyvisible --name '^Trackside$' "
         ">/dev/null 2>&1 && break; sleep 0.05; done\n"
         "sleep 0.2; xdotool key Tab Return\n"
         "for i in $(seq 400); do [ -e '"
      << light
      << "' ] && break; sleep 0.05; done\n"
         "xdotool key Tab Return\n";
  std::string output;
  ASSERT_EQ(
      Run("xvfb-run -a -s '-screen 0 640x480x24' sh -c '(sh \"$0\" &); exec \"$@\"' '" + keys + "'",
          "--width 640 --height 360 --no-vsync --script '" + script + "'", output),
      0)
      << output;
  PngPicture first, second;
  ASSERT_TRUE(ReadPng(light, first)) << output;
  ASSERT_TRUE(ReadPng(dark, second)) << output;
  // The left half is white with a light button, the right half near black with a dark one.
  EXPECT_GT(CountIn(first, true, Amber), 300) << "the ring round the light button";
  EXPECT_GT(CountIn(first, true, NearBlack), 300) << "edged in black on the white";
  EXPECT_EQ(CountIn(first, false, Amber), 0) << "one ring at a time";
  EXPECT_GT(CountIn(second, false, Amber), 300) << "Tab took it to the dark button";
  EXPECT_EQ(CountIn(second, true, Amber), 0);
}

// The colour at a pixel is `want` within a small tolerance per channel.
bool Near(const std::vector<int>& c, std::vector<int> want) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(c[i] - want[i]) > 12) return false;
  }
  return true;
}

TEST_F(WindowProgramTest, AnInterstitialIsACardMarkedAsAnAdvertAndARewardedVideoCountsDown) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  const std::string card = data_.File("card.png"), countdown = data_.File("countdown.png");
  // The game's own front end, where the exit button asks for an interstitial and the free-cash
  // button for a rewarded video.
  const std::string script = Script(
      "ads interstitial ready\nads rewarded ready\nads delay 0\nscene MainMenu\n"
      "until inactive MainMenu.startImg timeout 2\npress ExitButton\nwait 1\n"
      "expect advert interstitial\nscreenshot " +
      card +
      "\nads close\nwait 0.5\n"
      "press NotNow\npress Rewardedvideo\nwait 2.5\nexpect advert rewarded\n"
      "screenshot " +
      countdown + "\n");
  std::string output;
  ASSERT_EQ(
      Run("xvfb-run -a -s '-screen 0 640x480x24'",
          "--width 640 --height 360 --no-vsync --data '" TRACKSIDE_SOURCE_DIR "/data' --script '" +
              script + "'",
          output),
      0)
      << output;
  PngPicture first, second;
  ASSERT_TRUE(ReadPng(card, first)) << output;
  ASSERT_TRUE(ReadPng(countdown, second)) << output;
  const std::vector<int> cardBack{18, 23, 41}, amber{250, 189, 31}, closeBack{14, 14, 16};
  const std::vector<int> reward{51, 209, 92}, track{71, 77, 92};
  const struct {
    const PngPicture& picture;
    const char* what;
    int x, y;
    std::vector<int> want;
  } probes[] = {
      {first, "the card over the whole menu", 60, 250, cardBack},
      {first, "the card at the bottom right", 630, 350, cardBack},
      {first, "the amber band that marks it as an advert", 320, 4, amber},
      {first, "the close control at the top right", 630, 8, closeBack},
      // Halfway through a 5 s video: the bar from x 96 to 544 is filled to about 320.
      {second, "the watched part of the countdown", 186, 312, reward},
      {second, "the part still to watch", 454, 312, track},
      {second, "the rewarded card", 60, 250, cardBack},
  };
  for (const auto& probe : probes) {
    const std::vector<int> c = probe.picture.at(probe.x, probe.y);
    EXPECT_TRUE(Near(c, probe.want)) << probe.what << " at " << probe.x << "," << probe.y << " is "
                                     << c[0] << "," << c[1] << "," << c[2];
  }
}

TEST_F(WindowProgramTest, AClickOnTheCloseControlAndEscCloseARewardedVideoEarly) {
  if (!HaveXvfb() || !HaveXdotool()) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const std::string clicked = data_.File("clicked.png"), escaped = data_.File("escaped.png");
  // Each video runs 5 s unless closed; the screenshots tell the input script when to act, and
  // the limits are generous for a loaded machine.
  const std::string script = Script(
      "ads rewarded ready\nads delay 0\nset int score 0\nscene MainMenu\n"
      "until inactive MainMenu.startImg timeout 2\npress Rewardedvideo\n"
      "expect advert rewarded\nscreenshot " +
      clicked +
      "\n"
      "until not advert rewarded timeout 4.5\nframes 3\n"
      "expect log \"Completed False\"\nwait 0.5\npress Rewardedvideo\n"
      "expect advert rewarded\nscreenshot " +
      escaped +
      "\n"
      "until not advert rewarded timeout 4.5\nframes 3\n"
      "expect log \"Completed False\"\nexpect pref int score 0\n");
  // The close control sits at the top right of the 640 x 360 card.
  const std::string input = data_.File("input.sh");
  std::ofstream(input) << "for i in $(seq 400); do [ -e '" << clicked
                       << "' ] && break; sleep 0.05; done\n"
                          "W=$(xdotool search --onlyvisible --name '^Trackside$' | head -1)\n"
                          "xdotool mousemove --window $W 624 16 click 1\n"
                          "for i in $(seq 400); do [ -e '"
                       << escaped
                       << "' ] && break; sleep 0.05; done\n"
                          "xdotool key Escape\n";
  std::string output;
  ASSERT_EQ(
      Run("xvfb-run -a -s '-screen 0 640x480x24' sh -c '(sh \"$0\" &); exec \"$@\"' '" + input +
              "'",
          "--width 640 --height 360 --no-vsync --data '" TRACKSIDE_SOURCE_DIR "/data' --script '" +
              script + "'",
          output),
      0)
      << output;
}

TEST_F(WindowProgramTest, WithNoDisplaySaysSoAndExitsWithItsOwnCode) {
  std::string output;
  const int code =
      Run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "--scene WindowTest", output);
  EXPECT_EQ(code, 3) << output;
  EXPECT_NE(output.find("cannot open a window"), std::string::npos) << output;
  EXPECT_NE(output.find("--headless"), std::string::npos) << output;
}

// Without a script the first scene loads while the window opens; the window's own lines wait for
// the load, so each line is whole and the GL in use is still named, whether the load worked or
// not.
TEST_F(WindowProgramTest, TheFirstSceneLoadsWhileTheWindowOpensAndTheLogKeepsEveryLine) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  const struct {
    const char* scene;
    int code;
    const char* logged;  // a line of the load (or of its refusal)
  } cases[] = {
      {"WindowTest", 0, "Window: first frame shown"},
      {"NoSuchScene", 1, "NoSuchScene"},
  };
  for (const auto& c : cases) {
    std::string output;
    const int code = Run(
        "xvfb-run -a -s '-screen 0 640x480x24'",
        std::string("--width 320 --height 180 --no-vsync --frames 3 --scene ") + c.scene, output);
    EXPECT_EQ(code, c.code) << c.scene << "\n" << output;
    const size_t gl = output.find("Window: OpenGL ");
    ASSERT_NE(gl, std::string::npos) << c.scene << "\n" << output;
    EXPECT_EQ(output.find("Window: OpenGL ", gl + 1), std::string::npos) << "named once";
    EXPECT_TRUE(gl == 0 || output[gl - 1] == '\n') << "a line of its own\n" << output;
    EXPECT_NE(output.find(c.logged), std::string::npos) << c.scene << "\n" << output;
  }
}

bool Magenta(const std::vector<int>& c) {
  return c[0] > c[1] + 100 && c[2] > c[1] + 100;
}
bool StrongYellow(const std::vector<int>& c) {
  return c[0] > 180 && c[1] > 180 && c[2] < 60;
}

// The scenery that stands still is merged at the first draw; TRACKSIDE_MERGE=0 draws every solid
// on its own. Both must give the same picture, before and after a merged box moves away (the
// wagon, from the left half to the right) and another is switched off (the yellow box).
TEST_F(WindowProgramTest, MergedSceneryDrawsTheSamePixelsAsSolidsDrawnOnTheirOwn) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  std::array<std::array<PngPicture, 2>, 2> shots;  // [merged][before, after the changes]
  for (int merged : {0, 1}) {
    const std::string before = data_.File("merge" + std::to_string(merged) + "-0.png");
    const std::string after = data_.File("merge" + std::to_string(merged) + "-1.png");
    std::string output;
    ASSERT_EQ(Run(std::string(merged != 0 ? "" : "TRACKSIDE_MERGE=0 ") +
                      "xvfb-run -a -s '-screen 0 640x480x24'",
                  "--width 320 --height 180 --no-vsync --script '" +
                      Script("scene MergeTest\nframes 2\nscreenshot " + before +
                             "\nactivate Gone false\nwait 2\nscreenshot " + after + "\n") +
                      "'",
                  output),
              0)
        << output;
    ASSERT_TRUE(ReadPng(before, shots[merged][0])) << output;
    ASSERT_TRUE(ReadPng(after, shots[merged][1])) << output;
  }
  for (int moment : {0, 1}) {
    SCOPED_TRACE(moment == 0 ? "before the changes" : "after them");
    const PngPicture &own = shots[0][moment], &merged = shots[1][moment];
    ASSERT_EQ(own.width, merged.width);
    EXPECT_LE(Differing(own, merged), own.width * own.height / 500)
        << "at most a stray edge pixel or two";
  }
  const PngPicture &before = shots[1][0], &after = shots[1][1];
  EXPECT_GT(CountIn(before, true, Magenta), 100) << "the wagon starts on the left";
  EXPECT_EQ(CountIn(after, true, Magenta), 0) << "and is not left behind in its patch";
  EXPECT_GT(CountIn(after, false, Magenta), 100) << "but drawn where it went";
  EXPECT_GT(CountIn(before, true, StrongYellow) + CountIn(before, false, StrongYellow), 50);
  EXPECT_EQ(CountIn(after, true, StrongYellow) + CountIn(after, false, StrongYellow), 0)
      << "the box switched off is gone";
}

// The shadow map's counts from the log of a run with TRACKSIDE_DRAW_STATS=1: how many times its
// still casters and its moving ones were drawn, and over how many frames.
struct ShadowDraws {
  long still = -1, moving = -1, frames = -1;
};

ShadowDraws ShadowDrawsIn(const std::string& output) {
  ShadowDraws draws;
  const size_t at = output.find("the shadow map's still casters drawn");
  if (at != std::string::npos) {
    std::sscanf(output.c_str() + at,
                "the shadow map's still casters drawn %ld times and its moving ones %ld times "
                "over %ld frames",
                &draws.still, &draws.moving, &draws.frames);
  }
  return draws;
}

TEST_F(WindowProgramTest, TheShadowsOfWhatStandsStillAreDrawnOnceUntilTheSunOrTheViewMoves) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  // ShadowMoverTest is ShadowTest with its box set 8 m to the left and movers on the box, the
  // camera and the sun, each started by the case that needs it.
  const struct {
    const char* moves;
    const char* script;
    long fewestStill, mostStill, fewestMoving;
  } cases[] = {
      {"nothing", "frames 60\n", 1, 1, 0},
      // Once at the start, and once when the box is seen to move (it leaves the still picture).
      {"the box", "frames 10\ncall Box:WaypointMover.StartMove\nframes 50\n", 2, 2, 50},
      // 40 m at 20 m/s: the view has gone some five of the map's steps.
      {"the camera", "frames 10\ncall MainCamera:WaypointMover.StartMove\nframes 120\n", 3, 20, 0},
      {"the sun", "frames 10\ncall Sun:WaypointMover.StartMove\nframes 50\n", 2, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("moving: ") + c.moves);
    std::string output;
    ASSERT_EQ(Run("TRACKSIDE_DRAW_STATS=1 xvfb-run -a -s '-screen 0 640x480x24'",
                  "--width 320 --height 180 --no-vsync --quality 4 --script '" +
                      Script(std::string("scene ShadowMoverTest\n") + c.script) + "'",
                  output),
              0)
        << output;
    const ShadowDraws draws = ShadowDrawsIn(output);
    EXPECT_GE(draws.frames, 60) << output;
    EXPECT_GE(draws.still, c.fewestStill);
    EXPECT_LE(draws.still, c.mostStill);
    EXPECT_GE(draws.moving, c.fewestMoving);
    if (c.fewestMoving == 0) {
      EXPECT_EQ(draws.moving, 0) << "nothing casting moved";
    }
  }
}

TEST_F(WindowProgramTest, ABoxThatMovedCastsWhereItIsAndLeavesNoShadowWhereItWas) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs it)";
  PngPicture standing, moved;
  ASSERT_NO_FATAL_FAILURE(ShotAt("ShadowTest", 4, standing));
  const std::string shot = data_.File("moved.png");
  std::string output;
  // The box goes the 8 m to where ShadowTest's stands, in half a second, and stops there.
  ASSERT_EQ(Run("xvfb-run -a -s '-screen 0 640x480x24'",
                "--width 320 --height 180 --no-vsync --quality 4 --script '" +
                    Script("scene ShadowMoverTest\nframes 2\ncall Box:WaypointMover.StartMove\n"
                           "frames 60\nscreenshot " +
                           shot + "\n") +
                    "'",
                output),
            0)
      << output;
  ASSERT_TRUE(ReadPng(shot, moved)) << output;
  ASSERT_EQ(moved.width, standing.width);
  EXPECT_LE(Differing(standing, moved), standing.width * standing.height / 500)
      << "the same picture as the box standing there from the start: its shadow under it, none "
         "left behind";
}

}  // namespace
}  // namespace ts
