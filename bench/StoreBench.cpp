// What one durable write of the stored settings costs. Every Set is a SQLite transaction in WAL
// mode with synchronous=FULL, so each one waits for an fsync of the write-ahead log; reads are
// answered from what the store kept, a prepared lookup only the first time. The file store lives in
// a fresh folder under $TMPDIR (default /tmp): point TMPDIR at the disk you care about, since a
// tmpfs makes fsync free.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {

// One temp folder for the whole run, removed at exit.
class BenchDir {
 public:
  BenchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/trackside-bench-XXXXXX";
    if (const char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

BenchDir& Dir() {
  static BenchDir dir;
  return dir;
}

std::unique_ptr<ts::KeyValueStore> OpenFileStore(benchmark::State& state, const char* name) {
  ts::Log::SetEcho(false);
  auto store = ts::KeyValueStore::Open(Dir().File(name));
  if (store->IsInMemory()) state.SkipWithError("could not open a file store");
  return store;
}

void BM_SetInt_File(benchmark::State& state) {
  auto store = OpenFileStore(state, "setint.db");
  int value = 0;
  for (auto _ : state) store->SetInt("score", ++value);
  if (store->failedWrites() != 0) state.SkipWithError("writes failed");
}
BENCHMARK(BM_SetInt_File)->UseRealTime();

void BM_SetString_File(benchmark::State& state) {
  auto store = OpenFileStore(state, "setstring.db");
  bool flag = false;
  for (auto _ : state) store->SetString("RewardVideo", (flag = !flag) ? "true" : "false");
  if (store->failedWrites() != 0) state.SkipWithError("writes failed");
}
BENCHMARK(BM_SetString_File)->UseRealTime();

void BM_SetFloat_File(benchmark::State& state) {
  auto store = OpenFileStore(state, "setfloat.db");
  float value = 0.0f;
  for (auto _ : state) store->SetFloat("tiltsens", value += 0.01f);
  if (store->failedWrites() != 0) state.SkipWithError("writes failed");
}
BENCHMARK(BM_SetFloat_File)->UseRealTime();

// A frame that writes once: the write, then the end of the burst, when the engine copies the
// write-ahead log into the file and empties it.
void BM_SetInt_ThenCheckpoint_File(benchmark::State& state) {
  auto store = OpenFileStore(state, "checkpoint.db");
  int value = 0;
  for (auto _ : state) {
    store->SetInt("score", ++value);
    store->Checkpoint();
  }
  if (store->failedWrites() != 0) state.SkipWithError("writes failed");
}
BENCHMARK(BM_SetInt_ThenCheckpoint_File)->UseRealTime();

void BM_GetInt_File(benchmark::State& state) {
  auto store = OpenFileStore(state, "getint.db");
  // A store about the size the game fills: the plain keys plus the composed families.
  for (int i = 0; i < 120; ++i) store->SetInt("key" + std::to_string(i), i);
  store->SetInt("score", 1500);
  const std::string key = "score";
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(key));
}
BENCHMARK(BM_GetInt_File);

// The first read of a frame: the store asks SQLite whether another program changed the file since
// the last frame, then answers from what it kept.
void BM_GetInt_FirstOfAFrame_File(benchmark::State& state) {
  auto store = OpenFileStore(state, "getintframe.db");
  store->SetInt("sounds", 1);
  const std::string key = "sounds";
  for (auto _ : state) {
    ts::KeyValueStore::CheckForOutsideWrites();
    benchmark::DoNotOptimize(store->GetInt(key));
  }
}
BENCHMARK(BM_GetInt_FirstOfAFrame_File);

void BM_GetString_File(benchmark::State& state) {
  auto store = OpenFileStore(state, "getstring.db");
  store->SetString("RewardVideo", "false");
  const std::string key = "RewardVideo";
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString(key));
}
BENCHMARK(BM_GetString_File);

void BM_HasKey_Missing_File(benchmark::State& state) {
  auto store = OpenFileStore(state, "haskey.db");
  const std::string key = "shadows";
  for (auto _ : state) benchmark::DoNotOptimize(store->HasKey(key));
}
BENCHMARK(BM_HasKey_Missing_File);

// For comparison: the same write without a disk (what unit tests and --store :memory: pay).
void BM_SetInt_Memory(benchmark::State& state) {
  ts::Log::SetEcho(false);
  auto store = ts::KeyValueStore::InMemory();
  int value = 0;
  for (auto _ : state) store->SetInt("score", ++value);
}
BENCHMARK(BM_SetInt_Memory);

// Opening an existing store: inspection (read-only, quick_check) then the real connection.
void BM_Open_Existing(benchmark::State& state) {
  ts::Log::SetEcho(false);
  const std::string path = Dir().File("open.db");
  {
    auto store = ts::KeyValueStore::Open(path);
    for (int i = 0; i < 120; ++i) store->SetInt("key" + std::to_string(i), i);
  }
  for (auto _ : state) {
    auto store = ts::KeyValueStore::Open(path);
    benchmark::DoNotOptimize(store.get());
  }
}
BENCHMARK(BM_Open_Existing)->UseRealTime();

}  // namespace
