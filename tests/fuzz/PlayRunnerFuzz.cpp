// The play-script runner on small scenes: any script the parser takes runs to its end or to a
// failed expectation, never to a crash. Scripts that would run long are skipped, so each input
// stays quick.
#include <cmath>
#include <filesystem>
#include <variant>

#include "FuzzSupport.h"
#include "app/Components.h"
#include "app/PlayRunner.h"
#include "platform/ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace {

namespace fs = std::filesystem;

// The widget and engine demos, the first of them also standing in for the start scene, and the
// ad network's config.
std::string SmallDataDir() {
  const fs::path source = TRACKSIDE_SOURCE_DIR "/data";
  const fs::path dir = ts::fuzz::ScratchDir() + "/data";
  fs::create_directories(dir / "scenes");
  for (const char* scene : {"WidgetDemo.json", "EngineDemo.json"}) {
    fs::copy_file(source / "scenes" / scene, dir / "scenes" / scene,
                  fs::copy_options::overwrite_existing);
  }
  fs::copy_file(source / "scenes/WidgetDemo.json", dir / "scenes/Splash.json",
                fs::copy_options::overwrite_existing);
  fs::copy_file(source / "config.json", dir / "config.json", fs::copy_options::overwrite_existing);
  return dir.string();
}

// Frames the script would run at most; long ones are not worth a fuzzer's time.
double FramesAtMost(const ts::PlayScript& script) {
  using Verb = ts::PlayCommand::Verb;
  double step = 1.0 / 60.0;
  double frames = 0;
  for (const ts::PlayCommand& command : script.commands) {
    if (command.verb == Verb::Dt) step = command.seconds;
    if (command.verb == Verb::Frames) frames += std::stod(command.args[0]);
    if (command.verb == Verb::Wait || command.verb == Verb::Until) frames += command.seconds / step;
    if (command.verb == Verb::Drag) frames += 11;
  }
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dataDir = [] {
    ts::Log::SetEcho(false);
    ts::RegisterAllComponents();
    return SmallDataDir();
  }();
  auto parsed = ts::ParsePlayScript("fuzz.play", ts::fuzz::Text(data, size));
  auto* script = std::get_if<ts::PlayScript>(&parsed);
  if (script == nullptr || FramesAtMost(*script) > 600) return 0;
  ts::Log::Clear();
  ts::Prefs::Use(nullptr);
  {
    ts::Engine engine(dataDir);
    ts::AdService::Reset();
    ts::PlayRunner runner(engine, std::move(*script));
    runner.Run();
  }
  ts::AdService::Reset();
  return 0;
}
