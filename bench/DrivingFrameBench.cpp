// One headless frame of the driving scene, dry and in the rain, and the heap allocations a steady
// frame makes. The train runs at full speed; the level is reloaded before it ends, so every
// timed frame is a driving frame. BM_DrivingFrameAds runs the same dry frame with the whole ad
// subsystem alive (every unit failing, so loads are pending and retries scheduled) against the
// frame with no ad components at all: adverts that are not on show should cost the frame nothing.
#include <benchmark/benchmark.h>

#include "app/Components.h"
#include "gameplay/GameController.h"
#include "gameplay/PlayerController.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Slider.h"
#include "state/StoredKeys.h"
#include "support/AllocationCounter.h"

#ifndef TRACKSIDE_SOURCE_DIR
#define TRACKSIDE_SOURCE_DIR "."
#endif

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerLevel = 2000;

void StartDriving(ts::Engine& engine, bool raining) {
  engine.scenes().LoadNow("gameplay");
  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  ts::GameController::inst->raceslider->SetValue(12);
  if (raining) {
    ts::PlayerController* player = ts::PlayerController::instance;
    ts::SetActive(player->rain, true);
    ts::SetActive(player->drivercamrain, true);
    ts::SetActive(player->rotaioncamrain, true);
  }
  for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
}

void RunDrivingFrames(benchmark::State& state, bool raining, bool withAds) {
  ts::Log::SetEcho(false);
  ts::RegisterAllComponents();
  ts::Prefs::Use(nullptr);
  ts::Prefs::SetInt(ts::keys::levelno, 0);
  ts::Prefs::SetInt(ts::keys::vehicle, 0);
  ts::Prefs::SetInt(ts::keys::ModeNo, 1);
  ts::Engine engine(TRACKSIDE_SOURCE_DIR "/data");
  if (withAds) {
    // As a play script would have it: nothing fills, so every tier keeps failing and retrying.
    ts::AdNetwork::StartScripted();
    ts::AdNetwork::SetDelay(0.5);
    ts::CreateAdComponents();
  }
  StartDriving(engine, raining);
  int frames = 0;
  long allocated = 0;
  long timedFrames = 0;
  for (auto _ : state) {
    const long before = ts::alloc_count::Count();
    engine.Frame(kFrame);
    allocated += ts::alloc_count::Count() - before;
    ++timedFrames;
    if (++frames == kFramesPerLevel) {
      state.PauseTiming();
      StartDriving(engine, raining);
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["allocsPerFrame"] = static_cast<double>(allocated) / timedFrames;
}

void BM_DrivingFrame(benchmark::State& state) {
  const bool raining = state.range(0) != 0;
  RunDrivingFrames(state, raining, false);
  state.SetLabel(raining ? "raining" : "dry");
}
BENCHMARK(BM_DrivingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DrivingFrameAds(benchmark::State& state) {
  const bool withAds = state.range(0) != 0;
  RunDrivingFrames(state, false, withAds);
  state.SetLabel(withAds ? "ads running, none on show" : "no ad components");
}
BENCHMARK(BM_DrivingFrameAds)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
