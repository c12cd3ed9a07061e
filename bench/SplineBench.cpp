// What the spline toolkit costs: measuring a 10 km winding track, and a frame of eight
// three-car trains running on it (each car carried by three controllers, as the game does).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineControlPoint.h"
#include "platform/spline/SplineController.h"

namespace {

// A control point every 25 m, weaving left and right over gentle hills.
ts::Spline* MakeTrack(ts::Scene* scene, int points) {
  ts::GameObject* track = scene->CreateObject("Track");
  auto* spline = track->AddComponent<ts::Spline>();
  for (int i = 0; i < points; ++i) {
    ts::GameObject* point = scene->CreateObject("CP" + std::to_string(i), track);
    point->transform()->SetLocalPosition(
        {40.0f * std::sin(i * 0.3f), 3.0f * std::sin(i * 0.1f), 25.0f * i});
    point->AddComponent<ts::SplineControlPoint>();
  }
  return spline;
}

void BM_BuildTenKilometres(benchmark::State& state) {
  ts::Log::SetEcho(false);
  ts::RegisterEngineComponents();
  ts::Engine engine("/nonexistent");
  for (auto _ : state) {
    state.PauseTiming();
    ts::Scene scene("Bench", -1);
    ts::Spline* spline = MakeTrack(&scene, 401);
    state.ResumeTiming();
    spline->Build();
    benchmark::DoNotOptimize(spline->length());
  }
}
BENCHMARK(BM_BuildTenKilometres)->Unit(benchmark::kMillisecond);

void BM_FrameOfEightTrains(benchmark::State& state) {
  ts::Log::SetEcho(false);
  ts::RegisterEngineComponents();
  ts::Engine engine("/nonexistent");
  ts::Scene* scene = engine.scenes().persistentScene();
  ts::Spline* spline = MakeTrack(scene, 401);
  for (int i = 0; i < 8 * 3 * 3; ++i) {
    auto* controller =
        scene->CreateObject("Car" + std::to_string(i))->AddComponent<ts::SplineController>();
    controller->spline = spline;
    controller->speed = 30;
    controller->initialPosition = 100.0f * i;
  }
  engine.Frame(1.0f / 60.0f);
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOfEightTrains)->Unit(benchmark::kMicrosecond);

}  // namespace
