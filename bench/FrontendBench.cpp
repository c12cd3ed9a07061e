// What the front end costs: loading each menu scene, the whole program from its start to the main
// menu, headless (straight into the menu, and through the splash and its tap), and in a window
// from its start to the splash's first drawn frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/Components.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

#ifndef TRACKSIDE_SOURCE_DIR
#define TRACKSIDE_SOURCE_DIR "."
#endif
#ifndef TRACKSIDE_PROGRAM
#define TRACKSIDE_PROGRAM "trackside"
#endif

namespace {

void BM_LoadFrontendScene(benchmark::State& state, const char* scene) {
  ts::Log::SetEcho(false);
  ts::RegisterAllComponents();
  ts::Prefs::Use(nullptr);
  for (auto _ : state) {
    ts::Engine engine(TRACKSIDE_SOURCE_DIR "/data");
    benchmark::DoNotOptimize(engine.scenes().LoadNow(scene));
    // The first frame runs every Start, which is part of what the player waits for.
    engine.Frame(1.0f / 60.0f);
  }
}
BENCHMARK_CAPTURE(BM_LoadFrontendScene, Splash, "Splash")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFrontendScene, MainMenu, "MainMenu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFrontendScene, Trainselection, "Trainselection")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFrontendScene, Levelselection, "Levelselection")
    ->Unit(benchmark::kMillisecond);

std::string WriteScript(const char* name, const char* text) {
  const std::string path = std::string("/tmp/trackside-bench-") + name + ".play";
  std::ofstream(path) << text;
  return path;
}

// Runs the program on `script`, headless or in a window; returns its wait status.
int RunProgram(const std::string& script, bool headless = true) {
  const std::string data = TRACKSIDE_SOURCE_DIR "/data";
  const char* argv[] = {TRACKSIDE_PROGRAM,
                        headless ? "--headless" : "--no-vsync",
                        "--store",
                        ":memory:",
                        "--data",
                        data.c_str(),
                        "--script",
                        script.c_str(),
                        nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int status = -1;
  if (posix_spawn(&child, TRACKSIDE_PROGRAM, &quiet, nullptr, const_cast<char* const*>(argv),
                  environ) == 0) {
    waitpid(child, &status, 0);
  }
  posix_spawn_file_actions_destroy(&quiet);
  return status;
}

void BM_ProgramStartToMainMenu(benchmark::State& state, const char* name, const char* script) {
  const std::string path = WriteScript(name, script);
  for (auto _ : state) {
    if (RunProgram(path) != 0) state.SkipWithError("the program did not reach the main menu");
  }
}
BENCHMARK_CAPTURE(BM_ProgramStartToMainMenu, Direct, "direct", "scene MainMenu\nframes 1\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramStartToMainMenu, ThroughTheSplash, "splash",
                  "until active SplashLoader.tapToContinueBtn timeout 12\npress TabToContinue\n"
                  "until active MainMenu.mainmenuPanel timeout 2\nframes 1\n")
    ->Unit(benchmark::kMillisecond);

// In a window (run the benchmark under xvfb-run): from the program's start to the splash's first
// drawn frame, and out again.
void BM_WindowStartToFirstFrame(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  const std::string path = WriteScript("first-frame", "frames 1\n");
  for (auto _ : state) {
    if (RunProgram(path, false) != 0) state.SkipWithError("the window did not open");
  }
}
BENCHMARK(BM_WindowStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
