// trackside: the game. In a window by default; with --headless it runs without one, driven by a
// play script or on its own.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Components.h"
#include "app/InputRecorder.h"
#include "app/Options.h"
#include "app/PlayRunner.h"
#include "app/PlayScript.h"
#include "app/StateDigest.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Links.h"
#include "platform/core/Log.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Toast.h"
#include "state/StoredKeys.h"

#if TRACKSIDE_WINDOW
#include <SDL.h>

#include "app/ViewerRunner.h"
#include "app/WindowRunner.h"
#include "device/GlApi.h"
#include "device/GlWindow.h"
#include "device/LayoutCheck.h"
#include "device/ShaderProgram.h"
#include "device/TextMeasure.h"
#include "device/VertexStream.h"
#endif

namespace {

namespace fs = std::filesystem;

// ./data when started from the project, else the data folder beside the build directory.
std::string FindDataDir(const std::string& chosen) {
  // A folder given by the user is returned as it stands, without a look at what it holds.
  if (!chosen.empty()) return chosen;
  // Looks for data/scenes, not just data, so an unrelated folder called data is not taken.
  if (fs::is_directory("data/scenes")) return "data";
  std::error_code ec;
  // The link to the running program, as Linux gives it. With `ec` a failure falls through to the
  // last return instead of throwing.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Climbs from the program's folder: for /opt/game/build/app it tries /opt/game/build/data,
    // then /opt/game/data, then /opt/data. It stops before the root, so /data is not tried.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path()) {
      if (fs::is_directory(dir / "data" / "scenes")) return (dir / "data").string();
    }
  }
  return "data";
}

// Device defaults from data/config.json; the command line overrides them.
void ApplyDeviceConfig(const std::string& dataDir, ts::DeviceInfo& device) {
  const std::string path = dataDir + "/config.json";
  std::string text;
  if (const std::string error = ts::ReadDataFile(path, text); !error.empty()) {
    if (error != ts::kMissingDataFile)
      ts::Log::Write(path + ": /: " + error + "; using built-in device values");
    return;
  }
  const nlohmann::json config = nlohmann::json::parse(text, nullptr, false);
  if (config.is_discarded() || !config.is_object() || !config.contains("device")) {
    ts::Log::Write(dataDir +
                   "/config.json: /device: missing or unreadable; using built-in device values");
    return;
  }
  if (config.contains("links") && config["links"].is_object()) {
    std::map<std::string, std::string> links;
    for (const auto& [name, address] : config["links"].items()) {
      if (address.is_string()) links[name] = address.get<std::string>();
    }
    ts::Links::Configure(std::move(links));
  }
  const nlohmann::json& d = config["device"];
  if (d.contains("memoryMB") && d["memoryMB"].is_number_integer())
    device.systemMemoryMB = d["memoryMB"];
  if (d.contains("platform") && d["platform"].is_string()) {
    ts::ParseDevicePlatform(d["platform"].get<std::string>(), device.platform);
  }
}

// Exit code of a start that cannot go ahead as asked: a bad option, a script that cannot be read.
constexpr int kBadStart = 2;

// Reads the whole file; on failure says why in `error` (a folder opens, then fails to read, so it
// is caught here as well and never plays as an empty script).
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  char chunk[1 << 16];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  const int readError = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (readError == 0) return true;
  error = std::strerror(readError);
  return false;
}

// `attach` readies the runner for a window (drawing, screenshots); it may be empty.
int RunScript(ts::Engine& engine, const std::string& path,
              const std::function<void(ts::PlayRunner&)>& attach) {
  std::string text;
  std::string error;
  if (!ReadScript(path, text, error)) {
    std::fprintf(stderr, "trackside: cannot read the script %s: %s\n",
                 ts::EscapeControls(path).c_str(), error.c_str());
    return kBadStart;
  }
  auto parsed = ts::ParsePlayScript(path, text);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "%s\n", error->c_str());
    return 1;
  }
  ts::PlayRunner runner(engine, std::get<ts::PlayScript>(std::move(parsed)));
  if (attach) attach(runner);
  const int result = runner.Run();
  if (result == 0) {
    std::fprintf(stderr, "%s: every expectation held\n", ts::EscapeControls(path).c_str());
  }
  return result;
}

const std::string& StartScene(const ts::Options& options) {
  // Without a scene option the game starts at the first entry of the build list, which therefore
  // must not be empty.
  return options.scene.empty() ? ts::SceneManager::BuildList().front() : options.scene;
}

int RunHeadless(ts::Engine& engine, const ts::Options& options) {
  if (!engine.scenes().LoadNow(StartScene(options))) return 1;
  // A negative count means no limit and 0 only loads the scene. Each step is a fixed 1/60 s, so
  // 600 frames are 10 s of game time however fast they run.
  const long frames = options.frames;
  for (long i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i)
    engine.Frame(1.0f / 60.0f);
  return 0;
}

int RunGame(ts::Engine& engine, const ts::Options& options,
            const std::function<void(ts::PlayRunner&)>& attach) {
  // A script takes precedence: the scene and frame options are then not read here.
  return options.script.empty() ? RunHeadless(engine, options)
                                : RunScript(engine, options.script, attach);
}

// A script's `layout` measures text with the window's own font, which needs no window; a build
// without the window has no font to measure with, and its scripts cannot check layouts.
void AttachLayoutCheck(ts::Engine& engine, ts::PlayRunner& runner) {
#if TRACKSIDE_WINDOW
  static ts::TextMeasure measure;
  static std::string fontError;
  static const bool hasFont = measure.ready() || measure.Init(fontError);
  if (!hasFont) {
    runner.layout = [](bool) { return std::vector<std::string>{"no font: " + fontError}; };
    return;
  }
  runner.layout = [&engine](bool help) { return ts::LayoutCheck(measure).Check(engine, help); };
#else
  (void)engine;
  (void)runner;
#endif
}

// Exit code of a windowed start that found no display, so ./play can fall back to headless.
constexpr int kNoWindow = 3;

#if TRACKSIDE_WINDOW
// A link goes to the desktop's opener as one argument: no shell ever sees the address.
void OpenWithDesktop(const std::string& address) {
  // The list must end in null. The cast only fits the old C signature.
  const char* argv[] = {"xdg-open", address.c_str(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
      0) {
    ts::Log::Write("Links: xdg-open is not available");
    return;
  }
  // Reaped so it leaves no zombie; xdg-open hands over and returns at once.
  waitpid(child, nullptr, 0);
}
#endif

int RunInWindow(ts::Engine& engine, const ts::Options& options, ts::InputRecorder* recorder) {
#if TRACKSIDE_WINDOW
  ts::Links::SetHandler(OpenWithDesktop);
  ts::WindowRunner window(engine, options);
  if (recorder != nullptr) window.Record(*recorder);
  // A script loads its scenes as its lines say; without one the first scene loads while the
  // window opens.
  std::string error;
  const bool opened =
      options.script.empty() ? window.OpenLoading(StartScene(options), error) : window.Open(error);
  if (!opened) {
    std::fprintf(stderr, "trackside: %s\n(no display? run with --headless)\n", error.c_str());
    return kNoWindow;
  }
  if (!options.script.empty()) {
    return RunScript(engine, options.script, [&](ts::PlayRunner& runner) {
      window.Attach(runner);
      AttachLayoutCheck(engine, runner);
    });
  }
  return window.Play(StartScene(options));
#else
  (void)recorder;
  return RunGame(engine, options, {});
#endif
}

// The recording's file is made before anything runs, so a path that cannot be written stops the
// start instead of a session recorded to nowhere. Never the script being played.
bool OpenRecording(const ts::Options& options, ts::InputRecorder& recorder) {
  std::error_code ec;
  if (!options.script.empty() && fs::equivalent(options.record, options.script, ec)) {
    std::fprintf(stderr, "trackside: --record %s would write over the script it plays\n",
                 ts::EscapeControls(options.record).c_str());
    return false;
  }
  std::string error;
  if (recorder.Open(options.record, error)) return true;
  std::fprintf(stderr, "trackside: %s\n", ts::EscapeControls(error).c_str());
  return false;
}

#if TRACKSIDE_WINDOW
const char* kBareVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); })";
const char* kBareFragment = R"(#version 330 core
out vec4 outColor;
void main() { outColor = vec4(1.0, 0.8, 0.2, 1.0); })";
#endif

// The window as the game opens it, cleared and shown --frames times (until closed without) with
// one flat triangle in it, as any program that draws with the GL has (the driver compiles a
// shader), and nothing of the game loaded: the baseline the game's own share of the window's
// memory is read over.
int RunBareWindow(const ts::Options& options) {
#if TRACKSIDE_WINDOW
  ts::GlWindow window;
  std::string error;
  if (!window.Open(ts::WindowRunner::SettingsOf(options), error)) {
    std::fprintf(stderr, "trackside: %s\n", error.c_str());
    return kNoWindow;
  }
  window.WriteNotes();
  ts::ShaderProgram program;
  if (!program.Build(kBareVertex, kBareFragment, error)) {
    std::fprintf(stderr, "trackside: %s\n", error.c_str());
    return 1;
  }
  ts::VertexStream triangle;
  triangle.Create(sizeof(glm::vec2));
  triangle.Attribute(0, 2, 0);
  const std::vector<glm::vec2> corners{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}};
  bool closed = false;
  for (long drawn = 0; !closed && (options.frames < 0 || drawn < options.frames); ++drawn) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) closed = closed || event.type == SDL_QUIT;
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program.Use();
    triangle.Draw(GL_TRIANGLES, corners);
    window.Swap();
  }
  return 0;
#else
  (void)options;
  std::fprintf(stderr, "trackside: this build has no window\n");
  return kNoWindow;
#endif
}

int RunViewer(ts::Engine& engine, const ts::Options& options) {
#if TRACKSIDE_WINDOW
  ts::ViewerRunner viewer(engine, options);
  std::string error;
  if (!viewer.Open(error)) {
    std::fprintf(stderr, "trackside: %s\n(the viewer needs a display)\n", error.c_str());
    return kNoWindow;
  }
  return viewer.View(options.view, options.screenshot);
#else
  (void)engine;
  (void)options;
  std::fprintf(stderr, "trackside: this build has no window, so no viewer\n");
  return kNoWindow;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  ts::Options options;
  std::string error;
  if (!ts::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "trackside: %s\n%s", ts::EscapeControls(error).c_str(), ts::UsageText());
    return kBadStart;
  }
  if (options.help) {
    std::fputs(ts::UsageText(), stdout);
    return 0;
  }
  if (options.bareWindow) return RunBareWindow(options);
  ts::Log::SetLevel(options.logLevel);
  if (!options.logFile.empty() && !ts::Log::OpenFile(options.logFile)) {
    std::fprintf(stderr, "trackside: cannot open the log file %s\n",
                 ts::EscapeControls(options.logFile).c_str());
    return kBadStart;
  }
#if !TRACKSIDE_WINDOW
  if (!options.record.empty()) {
    std::fprintf(stderr, "trackside: this build has no window, so nothing to record\n");
    return kBadStart;
  }
  if (!options.headless) ts::Log::Write("This build has no window; running headless");
  options.headless = true;
#endif
  ts::InputRecorder recorder;
  if (!options.record.empty() && !OpenRecording(options, recorder)) return kBadStart;

  ts::RegisterAllComponents();
  const std::string storePath =
      options.store.empty() ? ts::KeyValueStore::DefaultPath() : options.store;
  std::unique_ptr<ts::KeyValueStore> store = ts::KeyValueStore::Open(storePath);
  ts::Prefs::Use(store.get());

  const std::string dataDir = FindDataDir(options.dataDir);
  int result = 0;
  {
    ts::Engine engine(dataDir);
    // The log says why; the player only needs to know, once, that this run will not be kept.
    if (store->IsInMemory() && storePath != ts::KeyValueStore::kMemoryPath) {
      ts::Toast::Show("Progress will not be saved", 6.0f);
    }
    ApplyDeviceConfig(dataDir, engine.device());
    // Counts the content now, so that a fault in its manifest shows at the start of the log.
    ts::keys::TrainCount();
    ts::AdNetwork::ConfigureFromFile(dataDir + "/config.json");
    ts::CreateAdComponents();
    if (options.memoryMB) engine.device().systemMemoryMB = *options.memoryMB;
    if (options.platform) engine.device().platform = *options.platform;
    if (options.quality) ts::QualitySettings::SetQualityLevel(*options.quality);
    if (!options.view.empty()) {
      result = RunViewer(engine, options);
    } else {
      result = options.headless
                   ? RunGame(engine, options,
                             [&](ts::PlayRunner& runner) { AttachLayoutCheck(engine, runner); })
                   : RunInWindow(engine, options, options.record.empty() ? nullptr : &recorder);
    }
    if (options.digest) std::printf("%s\n", ts::DigestState(engine).Line().c_str());
  }
  ts::Prefs::Use(nullptr);
  return result;
}
