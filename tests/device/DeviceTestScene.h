// A running engine over a scratch data folder, for the window layer's tests: write a scene as
// JSON, load it, and look at what the renderer and the keyboard make of it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace ts {

class DeviceTestScene : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    RegisterEngineComponents();
    dir_ = std::filesystem::temp_directory_path() /
           ("trackside-device-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "scenes");
    engine_ = std::make_unique<Engine>(dir_.string());
    Log::Clear();
  }
  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Loads `objects` (the JSON array of a scene's objects); false when the scene is refused.
  bool Load(const std::string& objects) {
    std::ofstream(dir_ / "scenes" / "Test.json") << R"({"objects": )" << objects << "}";
    return engine_->scenes().LoadNow("Test");
  }
  Scene& scene() { return *engine_->scenes().activeScene(); }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ts
