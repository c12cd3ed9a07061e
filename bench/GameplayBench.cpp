// What the driving scene costs: loading "gameplay" with every level and train in it (and the
// parse and the build on their own, with the heap allocations of each), and one
// frame of the chosen train running at full speed through its level (spline controllers, the
// trigger volumes, the level controller, the HUD).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

#include "app/Components.h"
#include "app/PlayRunner.h"
#include "app/PlayScript.h"
#include "gameplay/GameController.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/JsonPack.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneReader.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Slider.h"
#include "state/StoredKeys.h"
#include "support/AllocationCounter.h"

#ifndef TRACKSIDE_SOURCE_DIR
#define TRACKSIDE_SOURCE_DIR "."
#endif

namespace {

void StoreChoices() {
  ts::Prefs::Use(nullptr);
  ts::Prefs::SetInt(ts::keys::levelno, 0);
  ts::Prefs::SetInt(ts::keys::vehicle, 0);
  ts::Prefs::SetInt(ts::keys::ModeNo, 1);
}

const char* const kGameplayFile = TRACKSIDE_SOURCE_DIR "/data/scenes/gameplay.json";

// Heap allocations per iteration, counted over the whole timed loop.
class AllocationsPerIteration {
 public:
  explicit AllocationsPerIteration(benchmark::State& state)
      : state_(state), before_(ts::alloc_count::Count()) {}
  ~AllocationsPerIteration() {
    state_.counters["allocations"] =
        benchmark::Counter(static_cast<double>(ts::alloc_count::Count() - before_),
                           benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  long before_;
};

// Loading as the game does: an engine, the scene read, built, woken and started, then dropped.
void BM_LoadGameplayScene(benchmark::State& state) {
  ts::Log::SetEcho(false);
  ts::RegisterAllComponents();
  StoreChoices();
  AllocationsPerIteration count(state);
  for (auto _ : state) {
    ts::Engine engine(TRACKSIDE_SOURCE_DIR "/data");
    benchmark::DoNotOptimize(engine.scenes().LoadNow("gameplay"));
  }
}
BENCHMARK(BM_LoadGameplayScene)->Unit(benchmark::kMillisecond);

// The load alone, as the player waits for it: LoadNow on a fresh engine. Making the engine and
// dropping it afterwards (with the scene) are left out of the time and the allocations.
void BM_LoadNowGameplayScene(benchmark::State& state) {
  ts::Log::SetEcho(false);
  ts::RegisterAllComponents();
  StoreChoices();
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<ts::Engine>(TRACKSIDE_SOURCE_DIR "/data");
    const long before = ts::alloc_count::Count();
    state.ResumeTiming();
    benchmark::DoNotOptimize(engine->scenes().LoadNow("gameplay"));
    state.PauseTiming();
    allocations += ts::alloc_count::Count() - before;
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadNowGameplayScene)->Unit(benchmark::kMillisecond);

// Dropping the loaded driving scene with its engine: what leaving the level costs.
void BM_DropGameplayScene(benchmark::State& state) {
  ts::Log::SetEcho(false);
  ts::RegisterAllComponents();
  StoreChoices();
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<ts::Engine>(TRACKSIDE_SOURCE_DIR "/data");
    engine->scenes().LoadNow("gameplay");
    state.ResumeTiming();
    engine.reset();
  }
}
BENCHMARK(BM_DropGameplayScene)->Unit(benchmark::kMillisecond);

// The parse alone, from the text in memory.
void BM_ParseGameplayScene(benchmark::State& state) {
  std::ifstream file(kGameplayFile, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::string whole = text.str();
  AllocationsPerIteration count(state);
  for (auto _ : state) {
    const ts::JsonDocument document = ts::JsonDocument::Parse(whole);
    if (!document.ok()) state.SkipWithError(document.error().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * whole.size()));
}
BENCHMARK(BM_ParseGameplayScene)->Unit(benchmark::kMillisecond);

// The pack the build made of it read back, from its bytes in memory (what the load does in place
// of the parse while the pack is fresh).
void BM_UnpackGameplayScene(benchmark::State& state) {
  std::string bytes;
  if (!ts::ReadDataFile(ts::SceneReader::PackPathOf(kGameplayFile), bytes).empty()) {
    state.SkipWithError("no pack of the driving scene: build the scene_packs target");
    return;
  }
  AllocationsPerIteration count(state);
  for (auto _ : state) {
    const ts::JsonDocument document = ts::JsonDocument::Unpack(bytes);
    if (!document.ok()) state.SkipWithError(document.error().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_UnpackGameplayScene)->Unit(benchmark::kMillisecond);

// The pack in columns, which the browser's data holds in place of the JSON, read back.
void BM_UnpackGameplaySceneInColumns(benchmark::State& state) {
  std::string text;
  if (!ts::ReadDataFile(kGameplayFile, text).empty()) {
    state.SkipWithError("no driving scene");
    return;
  }
  const std::string bytes = ts::PackJson(ts::JsonDocument::Parse(std::move(text)).root(), {},
                                         ts::JsonPackLayout::Columns);
  AllocationsPerIteration count(state);
  for (auto _ : state) {
    const ts::JsonDocument document = ts::JsonDocument::Unpack(bytes);
    if (!document.ok()) state.SkipWithError(document.error().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_UnpackGameplaySceneInColumns)->Unit(benchmark::kMillisecond);

// The file read, parsed and built into objects that nothing wakes, then dropped. The engine is
// there for what fields look up while they load (audio clips).
void BM_ReadGameplayScene(benchmark::State& state) {
  ts::Log::SetEcho(false);
  ts::RegisterAllComponents();
  ts::Engine engine(TRACKSIDE_SOURCE_DIR "/data");
  AllocationsPerIteration count(state);
  for (auto _ : state) {
    const ts::BuiltObjects built = ts::SceneReader::ReadFile(kGameplayFile, nullptr);
    if (!built.error.empty()) state.SkipWithError(built.error.c_str());
  }
}
BENCHMARK(BM_ReadGameplayScene)->Unit(benchmark::kMillisecond);

// Every scene of the game, by its place in the scene list.
void BM_LoadScene(benchmark::State& state) {
  const std::string& name = ts::SceneManager::BuildList().at(state.range(0));
  ts::Log::SetEcho(false);
  ts::RegisterAllComponents();
  StoreChoices();
  AllocationsPerIteration count(state);
  for (auto _ : state) {
    ts::Engine engine(TRACKSIDE_SOURCE_DIR "/data");
    benchmark::DoNotOptimize(engine.scenes().LoadNow(name));
  }
  state.SetLabel(name);
}
BENCHMARK(BM_LoadScene)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A whole level played by the built-in driver, from loading the scene to the completion panel;
// reported with the game time it covered as a multiple of the time it took.
void BM_WholeLevelByTheDriver(benchmark::State& state) {
  ts::Log::SetEcho(false);
  ts::RegisterAllComponents();
  std::ifstream file(TRACKSIDE_SOURCE_DIR "/tests/scenarios/autopilot.play");
  std::stringstream text;
  text << file.rdbuf();
  auto parsed = ts::ParsePlayScript("autopilot.play", text.str());
  if (!std::holds_alternative<ts::PlayScript>(parsed)) {
    state.SkipWithError("the driver's play script does not parse");
    return;
  }
  double gameSeconds = 0;
  for (auto _ : state) {
    ts::Prefs::Use(nullptr);
    ts::Engine engine(TRACKSIDE_SOURCE_DIR "/data");
    ts::PlayRunner runner(engine, std::get<ts::PlayScript>(parsed));
    if (runner.Run() != 0) state.SkipWithError("the driver did not finish the level");
    gameSeconds += ts::Time::time();
  }
  state.counters["gameSeconds"] =
      benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  state.counters["timesRealTime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevelByTheDriver)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameplayFrameAtSpeed(benchmark::State& state) {
  ts::Log::SetEcho(false);
  ts::RegisterAllComponents();
  StoreChoices();
  ts::Engine engine(TRACKSIDE_SOURCE_DIR "/data");
  engine.scenes().LoadNow("gameplay");
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
  ts::GameController::inst->raceslider->SetValue(12);
  for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60.0f);
  // Frames run on; the level is reloaded when it ends so every frame is a driving frame.
  int frames = 0;
  for (auto _ : state) {
    engine.Frame(1.0f / 60.0f);
    if (++frames == 3000) {
      state.PauseTiming();
      engine.scenes().LoadNow("gameplay");
      for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
      ts::GameController::inst->raceslider->SetValue(12);
      frames = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_GameplayFrameAtSpeed)->Unit(benchmark::kMicrosecond);

}  // namespace
