// The command line of the trackside program.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Log.h"

namespace ts {

struct Options {
  bool headless = false;
  bool help = false;
  std::string script;
  std::string store;  // empty: the default file in the user's data folder
  std::string dataDir;
  std::string logFile;
  LogLevel logLevel = LogLevel::Info;  // the lowest level the console and the log file show
  bool digest = false;                 // print a digest of the game's state when the run ends
  std::string record;  // in a window: write what the player does here, as a play script
  std::optional<int> memoryMB;
  std::optional<DevicePlatform> platform;
  long frames =
      -1;  // without a script: frames to run (drawn, in a window), -1 until the game quits
  std::optional<int> quality;  // the graphics quality preset to start at (0..5)
  std::string scene;           // without a script: start here instead of at the first scene
  // The scene viewer: show this scene with a free camera and its overlays, without playing it.
  std::string view;
  std::string screenshot;  // with view: write the first frame here as a PNG and exit
  // With view: start the camera here, x, y, z in metres then yaw and pitch in degrees.
  std::optional<std::array<float, 5>> camera;
  // The window with one flat triangle in it, --frames times: what the GL driver and the
  // libraries take alone, for measuring the game's own share of the window's memory.
  bool bareWindow = false;
  // The window.
  int width = 1280;
  int height = 720;
  bool vsync = true;
};

// Parses argv; on a bad option returns false with the message in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
const char* UsageText();

}  // namespace ts
