/*
 * Turns the program's arguments into an Options value and holds the help text. ParseOptions walks
 * the arguments once from left to right and writes each into the caller's Options as it is read,
 * so a repeated option keeps its last value and a failure leaves the earlier ones applied. Rules
 * between options are checked only after that walk, which makes their order on the command line
 * irrelevant. Whichever step fails first writes the one error message.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace ts {

namespace {

// Succeeds only if the whole text is one number: "12MB" stops at the M and fails. The lower bound
// is inclusive, and an upper one is left to the caller. `out` is written even on failure, so read
// it only after true.
bool ParseWhole(const std::string& text, long min, long& out) {
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old error would reject a good number.
  errno = 0;
  out = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test: strtol would return 0 with `end` on the terminator, which looks
  // like a complete number.
  return !text.empty() && *end == '\0' && errno == 0 && out >= min;
}

// Five numbers between commas, all finite.
bool ParseCamera(const std::string& text, std::array<float, 5>& out) {
  const char* at = text.c_str();
  for (size_t i = 0; i < out.size(); ++i) {
    char* end = nullptr;
    errno = 0;
    out[i] = std::strtof(at, &end);
    // `end == at` means no number was read, as between the commas of "1,,2". The words "inf" and
    // "nan" are valid to strtof and set no errno, so only the isfinite test stops them.
    if (end == at || errno != 0 || !std::isfinite(out[i])) return false;
    // The first four numbers must be followed by a comma and the fifth by the end of the text.
    // "1,2,3,4" fails at i = 3, where a comma is due, and a sixth number fails at i = 4.
    if (*end != (i + 1 < out.size() ? ',' : '\0')) return false;
    // Steps over the comma. After the fifth number this points just past the terminator, but the
    // loop ends before reading it.
    at = end + 1;
  }
  return true;
}

// The viewer is a window of its own: it plays nothing, so it takes no script and needs a display.
bool CheckViewer(const Options& options, std::string& error) {
  if (options.view.empty()) {
    // An empty path counts as an option not given, here and in the checks below.
    if (options.screenshot.empty() && !options.camera) return true;
    error = std::string(options.camera ? "--camera" : "--screenshot") + " needs --view";
    return false;
  }
  if (options.headless || !options.script.empty()) {
    error = std::string("--view cannot go with ") + (options.headless ? "--headless" : "--script");
    return false;
  }
  return true;
}

// A recording is of the window's player; headless there is only the script, already a script.
bool CheckRecord(const Options& options, std::string& error) {
  if (options.record.empty()) return true;
  if (options.headless || !options.view.empty()) {
    error = std::string("--record cannot go with ") + (options.headless ? "--headless" : "--view");
    return false;
  }
  return true;
}

// The bare window plays nothing and shows nothing of the game.
bool CheckBareWindow(const Options& options, std::string& error) {
  if (!options.bareWindow) return true;
  // The first match in this order is the only one named: with both --headless and --view, the
  // message says --headless.
  const char* other = options.headless          ? "--headless"
                      : !options.script.empty() ? "--script"
                      : !options.view.empty()   ? "--view"
                      : !options.record.empty() ? "--record"
                                                : nullptr;
  if (other == nullptr) return true;
  error = std::string("--bare-window cannot go with ") + other;
  return false;
}

}  // namespace

// The defaults and limits in this text are typed by hand, so a change to Options or to the ranges
// in ParseOptions needs the same change here.
const char* UsageText() {
  return "usage: trackside [options]\n"
         "  --headless           run without a window (no display or GPU needed)\n"
         "  --script FILE        run a play script (with --headless: a test; exit 1 on failure)\n"
         "  --store PATH         stored settings file (default: the user's data folder;\n"
         "                       :memory: keeps them in memory for this run)\n"
         "  --data DIR           game data folder (default: ./data, else next to the program)\n"
         "  --log FILE           also append the engine log to FILE (rotated to FILE.1\n"
         "                       at 16 MB)\n"
         "  --log-level LEVEL    info (default) or debug: debug also shows the lines the\n"
         "                       game writes every frame\n"
         "  --digest             at the end, print a digest of the game's state (stored\n"
         "                       settings, cars' positions, scene, outcome) to compare runs\n"
         "  --record FILE        in a window: write what the player does to FILE as a play\n"
         "                       script, to replay with --headless --store :memory: --script\n"
         "  --memory MB          report this much system memory to the game\n"
         "  --platform KIND      report the device as phone, tablet or desktop\n"
         "  --frames N           without a script: stop after N frames (drawn ones in a window)\n"
         "  --quality N          start at graphics quality preset N, 0 (fastest) to 5\n"
         "  --scene NAME         without a script: start at this scene, not the first\n"
         "  --view SCENE         open SCENE in the scene viewer: not played, a free camera\n"
         "                       and overlays of waypoints, trigger volumes and splines\n"
         "  --screenshot FILE    with --view: write the first frame to FILE (PNG) and exit\n"
         "  --camera X,Y,Z,YAW,PITCH  with --view: start the camera there (metres, degrees;\n"
         "                       the viewer's top line shows where it is now)\n"
         "  --width W, --height H  window size in points (default 1280 x 720)\n"
         "  --no-vsync           do not wait for the display between frames\n"
         "  --bare-window        only the window with one triangle in it, --frames times:\n"
         "                       the GL driver's own memory, for benchmarks\n"
         "  --help               show this text\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    // Stays bound to the option's own name after `value` moves `i` on, so later messages still
    // name the option.
    const std::string& arg = args[i];
    // Takes the next argument whatever it looks like, so "--script --headless" gives a script
    // called "--headless". Moving `i` keeps the loop from reading the value as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    long number = 0;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--digest") {
      options.digest = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--script") {
      if (!value(options.script)) return false;
      // An empty script is the same as none to the checks after the loop, so it is refused here.
      if (options.script.empty()) {
        error = "--script needs a file, got an empty path";
        return false;
      }
    } else if (arg == "--record") {
      if (!value(options.record)) return false;
    } else if (arg == "--store") {
      if (!value(options.store)) return false;
      // Empty means the player's own store to the rest of the program: never that by accident.
      if (options.store.empty()) {
        error = "--store needs a path (or :memory:), got an empty one";
        return false;
      }
    } else if (arg == "--data") {
      if (!value(options.dataDir)) return false;
    } else if (arg == "--log") {
      if (!value(options.logFile)) return false;
    } else if (arg == "--log-level") {
      if (!value(text)) return false;
      if (!ParseLogLevel(text, options.logLevel)) {
        error = "--log-level needs info or debug, got \"" + text + "\"";
        return false;
      }
    } else if (arg == "--memory") {
      if (!value(text)) return false;
      // The upper bound keeps the number within an int for the cast below.
      if (!ParseWhole(text, 0, number) || number > 1 << 30) {
        error = "--memory needs a whole number of MB, got \"" + text + "\"";
        return false;
      }
      options.memoryMB = static_cast<int>(number);
    } else if (arg == "--platform") {
      if (!value(text)) return false;
      DevicePlatform platform;
      if (!ParseDevicePlatform(text, platform)) {
        error = "--platform needs phone, tablet or desktop, got \"" + text + "\"";
        return false;
      }
      options.platform = platform;
    } else if (arg == "--scene") {
      if (!value(options.scene)) return false;
    } else if (arg == "--view") {
      if (!value(options.view)) return false;
    } else if (arg == "--screenshot") {
      if (!value(options.screenshot)) return false;
    } else if (arg == "--camera") {
      if (!value(text)) return false;
      // ParseCamera fills its output as it goes, so a local array keeps a half-read camera out of
      // the options.
      std::array<float, 5> camera;
      if (!ParseCamera(text, camera)) {
        error = "--camera needs X,Y,Z,YAW,PITCH (metres and degrees), got \"" + text + "\"";
        return false;
      }
      options.camera = camera;
    } else if (arg == "--bare-window") {
      options.bareWindow = true;
    } else if (arg == "--no-vsync") {
      options.vsync = false;
    } else if (arg == "--width" || arg == "--height") {
      if (!value(text)) return false;
      // Both ends are allowed: 64 and 16384 pass, 63 and 16385 fail.
      if (!ParseWhole(text, 64, number) || number > 16384) {
        error = arg + " needs a whole number of points from 64 to 16384, got \"" + text + "\"";
        return false;
      }
      (arg == "--width" ? options.width : options.height) = static_cast<int>(number);
    } else if (arg == "--quality") {
      if (!value(text)) return false;
      if (!ParseWhole(text, 0, number) || number > 5) {
        error = "--quality needs a preset from 0 to 5, got \"" + text + "\"";
        return false;
      }
      options.quality = static_cast<int>(number);
    } else if (arg == "--frames") {
      if (!value(text)) return false;
      // Refusing negatives means the default of -1, no limit, cannot be typed; 0 is accepted.
      if (!ParseWhole(text, 0, number)) {
        error = "--frames needs a whole number, got \"" + text + "\"";
        return false;
      }
      options.frames = number;
    } else {
      // Names are matched whole, so "--width=800" ends up here, as does a stray word without
      // dashes.
      error = "unknown option \"" + arg + "\"";
      return false;
    }
  }
  // Stops at the first failing check, so a later one cannot overwrite its message.
  return CheckViewer(options, error) && CheckRecord(options, error) &&
         CheckBareWindow(options, error);
}

}  // namespace ts
