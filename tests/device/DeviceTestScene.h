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
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {

class DeviceTestScene : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    std::filesystem::create_directories(data_.path() / "scenes");
    StartEngine(data_.str());
    Log::Clear();
  }

  // Loads `objects` (the JSON array of a scene's objects); false when the scene is refused.
  bool Load(const std::string& objects) {
    std::ofstream(data_.path() / "scenes" / "Test.json") << R"({"objects": )" << objects << "}";
    return engine_->scenes().LoadNow("Test");
  }
  Scene& scene() { return *engine_->scenes().activeScene(); }

  TempData data_{"device"};
};

}  // namespace ts
