// What the physics world costs on a level-sized track: 300 static trigger volumes along 1.2 km
// of line, and four trains of ten box-shaped cars moving through them. Reported as time per fixed
// step (velocities, contacts and their events) and per 1,000 ray casts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kVolumes = 300;
constexpr int kTrains = 4;
constexpr int kCarsPerTrain = 10;
constexpr float kTrackLength = 1200.0f;

// Counts the events of its train, so the dispatch has someone to tell.
class EventCounter : public ts::Component {
 public:
  int events = 0;
  void OnTriggerEnter(ts::Collider*) override { ++events; }
  void OnTriggerStay(ts::Collider*) override { ++events; }
  void OnTriggerExit(ts::Collider*) override { ++events; }
  static void Describe(ts::ClassBuilder<EventCounter>&) {}
};

ts::BoxCollider* AddBox(ts::GameObject* o, glm::vec3 size, bool trigger) {
  auto* box = o->AddComponent<ts::BoxCollider>();
  box->SetSize(size);
  box->isTrigger = trigger;
  return box;
}

// The track and its trains; returns the trains' roots.
std::vector<ts::GameObject*> BuildTrack(ts::Scene* scene) {
  for (int i = 0; i < kVolumes; ++i) {
    ts::GameObject* volume = scene->CreateObject("volume" + std::to_string(i));
    volume->transform()->SetLocalPosition({i * kTrackLength / kVolumes, 0, (i % 3) * 1.5f});
    volume->transform()->SetLocalEulerAngles({0, (i % 7) * 10.0f, 0});
    AddBox(volume, {2, 3, 2}, true);
  }
  std::vector<ts::GameObject*> trains;
  for (int t = 0; t < kTrains; ++t) {
    ts::GameObject* train = scene->CreateObject("train" + std::to_string(t));
    train->transform()->SetLocalPosition({t * kTrackLength / kTrains, 0, 0});
    train->AddComponent<ts::Rigidbody>();
    train->AddComponent<EventCounter>();
    for (int c = 0; c < kCarsPerTrain; ++c) {
      ts::GameObject* car = scene->CreateObject("car" + std::to_string(c), train);
      car->transform()->SetLocalPosition({-c * 13.0f, 0, 0});
      AddBox(car, {12.5f, 3.5f, 3}, false);
    }
    trains.push_back(train);
  }
  return trains;
}

void BM_FixedStepOf40CarsAmong300Volumes(benchmark::State& state) {
  ts::Log::SetEcho(false);
  ts::RegisterEngineComponents();
  ts::Registry::Global().Register<EventCounter>("BenchEventCounter");
  ts::Engine engine("/nonexistent");
  const std::vector<ts::GameObject*> trains = BuildTrack(engine.scenes().persistentScene());
  for (auto _ : state) {
    for (ts::GameObject* train : trains) {
      glm::vec3 at = train->transform()->localPosition();
      at.x = at.x + 0.4f > kTrackLength ? 0.0f : at.x + 0.4f;
      train->transform()->SetLocalPosition(at);
    }
    ts::Physics::Of(engine).Step();
  }
  state.counters["contacts"] = ts::Physics::Of(engine).contactCount();
  int events = 0;
  for (ts::GameObject* train : trains) events += train->GetComponent<EventCounter>()->events;
  state.counters["eventsPerStep"] = benchmark::Counter(events, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FixedStepOf40CarsAmong300Volumes)->Unit(benchmark::kMicrosecond);

void BM_1000RayCasts(benchmark::State& state) {
  ts::Log::SetEcho(false);
  ts::RegisterEngineComponents();
  ts::Registry::Global().Register<EventCounter>("BenchEventCounter");
  ts::Engine engine("/nonexistent");
  BuildTrack(engine.scenes().persistentScene());
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      // Looking ahead along the line for the next signal, as a driver's cab would.
      const glm::vec3 origin{i * kTrackLength / 1000, 1, 0.5f};
      ts::RaycastHit hit;
      if (ts::Physics::Raycast(origin, {1, 0, 0.01f}, hit, 60.0f)) ++hits;
    }
  }
  state.counters["hitsPer1000"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_1000RayCasts)->Unit(benchmark::kMicrosecond);

// One ray among N box colliders spread over a square 10 m apart, each ray crossing a few of them:
// the cost per ray as the scene grows.
void BM_RayCastAmongColliders(benchmark::State& state) {
  ts::Log::SetEcho(false);
  ts::RegisterEngineComponents();
  ts::Engine engine("/nonexistent");
  ts::Scene* scene = engine.scenes().persistentScene();
  const int count = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    ts::GameObject* o = scene->CreateObject("box" + std::to_string(i));
    o->transform()->SetLocalPosition({(i % side) * 10.0f, 0, (i / side) * 10.0f});
    AddBox(o, {2, 2, 2}, false);
  }
  int ray = 0;
  int hits = 0;
  for (auto _ : state) {
    const float z = static_cast<float>(ray++ % side) * 10.0f + 0.5f;
    ts::RaycastHit hit;
    if (ts::Physics::Raycast({-5, 0, z}, {1, 0, 0}, hit, 25.0f)) ++hits;
  }
  state.counters["hitShare"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RayCastAmongColliders)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
