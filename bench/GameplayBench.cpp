// What the driving scene costs: loading "gameplay" with every level and train in it, and one
// frame of the chosen train running at full speed through its level (spline controllers, the
// trigger volumes, the level controller, the HUD).
#include <benchmark/benchmark.h>

#include "app/Components.h"
#include "gameplay/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Slider.h"
#include "state/StoredKeys.h"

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

void BM_LoadGameplayScene(benchmark::State& state) {
  ts::Log::SetEcho(false);
  ts::RegisterAllComponents();
  StoreChoices();
  for (auto _ : state) {
    ts::Engine engine(TRACKSIDE_SOURCE_DIR "/data");
    benchmark::DoNotOptimize(engine.scenes().LoadNow("gameplay"));
  }
}
BENCHMARK(BM_LoadGameplayScene)->Unit(benchmark::kMillisecond);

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
