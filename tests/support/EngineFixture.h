// An engine for one test, with the log quiet: its echo off, so the errors a test provokes on
// purpose do not fill the run's output, and its memory empty, so a test reads only the lines it
// caused. The engine goes in TearDown, before the test's own members, so components that note
// their end in them as they are destroyed find them still there.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ts {

// The log as every test that runs the engine starts from: no echo, nothing kept.
inline void QuietLog() {
  Log::SetEcho(false);
  Log::Clear();
}

class EngineFixture : public testing::Test {
 protected:
  // A data folder that is not there: an engine with no scenes, resources or settings.
  static constexpr const char* kNoData = "/nonexistent";

  // `frameStep`: the seconds of each frame that Frames(count) runs.
  explicit EngineFixture(float frameStep = 1.0f / 60.0f) : frameStep_(frameStep) { QuietLog(); }

  void TearDown() override { engine_.reset(); }

  // A fresh engine on the data folder `dataDir`; the one before goes first.
  Engine& StartEngine(const std::string& dataDir = kNoData) {
    engine_.reset();
    engine_ = std::make_unique<Engine>(dataDir);
    return *engine_;
  }

  void Frames(int count) { Frames(count, frameStep_); }
  void Frames(int count, float step) {
    for (int i = 0; i < count; ++i) engine_->Frame(step);
  }
  // Frames of the fixture's step until `seconds` of real time have gone by, as adverts count.
  void Seconds(double seconds) {
    const double until = Time::unscaledTime() + seconds;
    while (Time::unscaledTime() + 1e-6 < until) engine_->Frame(frameStep_);
  }

  // True when a kept line of the log holds `text`.
  static bool Logged(std::string_view text) {
    for (std::string_view line : Log::Lines()) {
      if (line.find(text) != std::string_view::npos) return true;
    }
    return false;
  }

  std::unique_ptr<Engine> engine_;

 private:
  float frameStep_;
};

}  // namespace ts
