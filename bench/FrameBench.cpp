// What one frame of the engine costs: a scene of 1,000 objects, each with a component that has an
// Update, a LateUpdate and a pending timed call. Reported as time per frame.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace {

class Spinner : public ts::Component {
 public:
  float angle = 0;
  float lateAngle = 0;
  void Start() override { Invoke("Tick", 1.0e6); }
  void Update() override { angle += 90.0f * ts::Time::deltaTime(); }
  void LateUpdate() override { lateAngle = angle; }
  void Tick() {}
  static void Describe(ts::ClassBuilder<Spinner>& c) { c.op("Tick", &Spinner::Tick); }
};

void BM_FrameOf1000Objects(benchmark::State& state) {
  ts::Log::SetEcho(false);
  ts::Registry::Global().Register<Spinner>("BenchSpinner");
  ts::Engine engine("/nonexistent");
  ts::Scene* scene = engine.scenes().persistentScene();
  for (int i = 0; i < state.range(0); ++i) {
    scene->CreateObject("spinner" + std::to_string(i))->AddComponent<Spinner>();
  }
  engine.Frame(1.0f / 60.0f);  // runs the Starts, which arm the timed calls
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  state.counters["pendingCalls"] = engine.scheduler().pendingCalls();
}
BENCHMARK(BM_FrameOf1000Objects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
