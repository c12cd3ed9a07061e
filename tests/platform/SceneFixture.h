// A fresh engine over a scratch data folder, for tests that build small scenes from JSON text.
// The audio clip table holds a few clips of round lengths.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {

// Receives wired operations and writes each call as "Op(argument)".
class Recorder : public Component {
 public:
  std::vector<std::string> calls;

  void Note() { calls.push_back("Note()"); }
  void Number(float v) { calls.push_back("Number(" + std::to_string(v).substr(0, 4) + ")"); }
  void Object(GameObject* o) { calls.push_back("Object(" + (o ? o->name() : "null") + ")"); }
  void Word(const std::string& w) { calls.push_back("Word(" + w + ")"); }
  // Lets a play script hide an object of the running scene.
  void Hide(const std::string& path) {
    if (GameObject* o = gameObject()->scene()->FindPath(path)) o->SetActive(false);
  }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  static void Describe(ClassBuilder<Recorder>& c) {
    c.TS_OPS(Recorder, Note, Number, Object, Word, Hide);
  }
};

class SceneFixture : public EngineFixture {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    RegisterEngineComponents();
    Registry::Global().Register<Recorder>("TestRecorder");
    std::filesystem::create_directories(data_.path() / "scenes");
    std::filesystem::create_directories(data_.path() / "audio");
    Write("audio/clips.json", R"({"click": {"length": 0.25}, "horn": {"length": 2.0},
                                  "hum": {"length": 1.0, "loop": true}})");
    StartEngine(data_.str());
  }

  void Write(const std::string& name, const std::string& text) { data_.Write(name, text); }

  // Loads a scene made of these objects (the text of the "objects" array); false if refused.
  bool Load(const std::string& objects) {
    Write("scenes/Test.json", "{\"objects\": [" + objects + "]}");
    return engine_->scenes().LoadNow("Test");
  }

  // The error line the last refused load wrote.
  std::string LastLog() const {
    return Log::Lines().empty() ? "" : std::string(Log::Lines().back());
  }

  GameObject* Find(const std::string& path) const {
    return engine_->scenes().activeScene()->FindPath(path);
  }
  template <class T>
  T* Get(const std::string& path) const {
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  Recorder* recorder() const { return Get<Recorder>("Receiver"); }

  TempData data_{"scene"};
};

}  // namespace ts
