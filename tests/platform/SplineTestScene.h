// A running engine with an empty scene, and quick ways to lay track in it, for the spline tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineControlPoint.h"
#include "platform/spline/SplineController.h"
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {

class SplineTestScene : public EngineFixture {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    RegisterEngineComponents();
    std::filesystem::create_directories(data_.path() / "scenes");
    WriteScene("Empty", R"({"objects": []})");
    StartEngine(data_.str());
    ASSERT_TRUE(engine_->scenes().LoadNow("Empty"));
    Log::Clear();
  }

  void WriteScene(const std::string& name, const std::string& text) {
    data_.WriteScene(name, text);
  }

  // Loads scene data given as text; false (and the reason in the log) when it is refused.
  bool LoadTrack(const std::string& text) {
    WriteScene("Track", text);
    return engine_->scenes().LoadNow("Track");
  }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    return engine_->scenes().activeScene()->CreateObject(name, parent);
  }

  // A spline object named `name` with one control point child ("CP0", "CP1", ...) per position.
  Spline* MakeSpline(const std::string& name, const std::vector<glm::vec3>& points,
                     bool closed = false) {
    GameObject* object = Make(name);
    Spline* spline = object->AddComponent<Spline>();
    spline->closed = closed;
    for (size_t i = 0; i < points.size(); ++i) {
      GameObject* point = Make("CP" + std::to_string(i), object);
      point->transform()->SetLocalPosition(points[i]);
      point->AddComponent<SplineControlPoint>();
    }
    return spline;
  }

  SplineControlPoint* Point(Spline* spline, int index) { return spline->controlPoints().at(index); }

  SplineController* MakeController(Spline* spline, float speed, const std::string& name = "Car") {
    GameObject* object = Make(name);
    auto* controller = object->AddComponent<SplineController>();
    controller->spline = spline;
    controller->speed = speed;
    return controller;
  }

  // Lines logged since the test began that contain `text`.
  static int Logged(const std::string& text) {
    const auto& lines = Log::Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](std::string_view l) {
      return l.find(text) != std::string::npos;
    }));
  }

  TempData data_{"spline"};
};

// Vectors equal within `tolerance` in every axis.
inline testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  const glm::vec3 gap = glm::abs(actual - expected);
  if (gap.x <= tolerance && gap.y <= tolerance && gap.z <= tolerance) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
         << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace ts
