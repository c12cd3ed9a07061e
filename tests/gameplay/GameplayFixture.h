// A temporary data folder with the scenes a test writes, an engine on it, and a fresh in-memory
// store, so each gameplay test starts from nothing.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/Components.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {

class GameplayFixture : public EngineFixture {
 protected:
  GameplayFixture() : EngineFixture(0.1f) {}

  void SetUp() override {
    RegisterAllComponents();
    Prefs::Use(nullptr);
    std::filesystem::create_directories(data_.path() / "scenes");
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Prefs::Use(nullptr);
  }

  // A scene kept beside the tests, in tests/gameplay/scenes/; empty (so loading it fails) when
  // the file is missing.
  static std::string SceneFile(const std::string& file) {
    std::ifstream in(std::string(TRACKSIDE_SOURCE_DIR) + "/tests/gameplay/scenes/" + file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteScene(const std::string& name, const std::string& json) {
    data_.WriteScene(name, json);
  }
  // A fresh engine (the old one goes first) that starts the scene `name`.
  void Start(const std::string& name) {
    engine_.reset();
    Log::Clear();
    StartEngine(data_.str());
    ASSERT_TRUE(engine_->scenes().LoadNow(name))
        << (Log::Lines().empty() ? "" : Log::Lines().back());
  }
  template <class T>
  T* Get(const std::string& path) {
    GameObject* object = GameObject::Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  TempData data_{"gameplay"};
};

}  // namespace ts
