// The command line of the trackside program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Device.h"

namespace ts {

struct Options {
  bool headless = false;
  bool help = false;
  std::string script;
  std::string store;  // empty: the default file in the user's data folder
  std::string dataDir;
  std::string logFile;
  std::optional<int> memoryMB;
  std::optional<DevicePlatform> platform;
  long frames = -1;  // headless without a script: frames to run, -1 until the game quits
};

// Parses argv; on a bad option returns false with the message in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
const char* UsageText();

}  // namespace ts
