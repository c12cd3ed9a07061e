/*
 * Checks two developer aids against a running engine: a smoothed frame-rate label and the gizmos
 * drawn along a chain of waypoints. The fixture starts the engine before each test, and objects go
 * into its persistent scene. The label test drives frames with a fixed time step, while the chain
 * test asks the component for its gizmos directly, with no frame run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "devtools/FPSDisplay.h"
#include "devtools/GizmosWayPointShower.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

class DevtoolsTest : public EngineFixture {
 protected:
  void SetUp() override { StartEngine(); }
  Scene* scene() { return engine_->scenes().persistentScene(); }
};

TEST_F(DevtoolsTest, FrameRateLabelReadsLowAtFirstAndSettlesOnTheTrueRate) {
  GameObject* label = scene()->CreateObject("Label");
  auto* text = label->AddComponent<Text>();
  auto* display = label->AddComponent<FPSDisplay>();
  display->fpsText = text;
  engine_->Frame(0.05f);
  EXPECT_EQ(text->text, "5.0 ms (200 fps)");  // a tenth of the gap to 50 ms
  // Each frame leaves nine tenths of the gap, so after 300 more it is far below the 0.1 ms shown.
  for (int i = 0; i < 300; ++i) engine_->Frame(0.05f);
  EXPECT_EQ(text->text, "50.0 ms (20 fps)");
}

TEST_F(DevtoolsTest, FrameRateFormatRoundsMillisecondsToATenthAndTheRateToAWhole) {
  EXPECT_EQ(FPSDisplay::Format(16.6667f, 59.99f), "16.7 ms (60 fps)");
  EXPECT_EQ(FPSDisplay::Format(33.34f, 29.5f), "33.3 ms (30 fps)");
}

TEST_F(DevtoolsTest, WaypointChainDrawsLinesBetweenAndMarksItsEnds) {
  struct Case {
    int waypoints;
    int lines, cyanSpheres, greenSpheres, cubes;
  };
  // A lone waypoint counts as the start only, so it gets no green sphere; from two up, n waypoints
  // give n - 1 lines and n - 2 cubes.
  for (const Case c : {Case{1, 0, 1, 0, 0}, Case{2, 1, 1, 1, 0}, Case{4, 3, 1, 1, 2}}) {
    SCOPED_TRACE(c.waypoints);
    GameObject* chain = scene()->CreateObject("Chain");
    for (int i = 0; i < c.waypoints; ++i) {
      scene()->CreateObject("W", chain)->transform()->SetPosition({0, 0, 10.0f * i});
    }
    auto* shower = chain->AddComponent<GizmosWayPointShower>();
    shower->GizmosColor = {1, 0, 1, 1};
    int lines = 0, cyan = 0, green = 0, cubes = 0;
    for (const Gizmo& g : shower->Gizmos()) {
      if (g.kind == Gizmo::Line) {
        ++lines;
        // A line run backwards would give -10, and one skipping a waypoint 20.
        EXPECT_FLOAT_EQ(g.to.z - g.from.z, 10);
      }
      if (g.kind == Gizmo::Sphere && g.color == glm::vec4(0, 1, 1, 1)) ++cyan;
      if (g.kind == Gizmo::Sphere && g.color == glm::vec4(0, 1, 0, 1)) ++green;
      if (g.kind == Gizmo::Cube && g.color == shower->GizmosColor) ++cubes;
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(cyan, c.cyanSpheres);
    EXPECT_EQ(green, c.greenSpheres);
    EXPECT_EQ(cubes, c.cubes);
  }
}

}  // namespace
}  // namespace ts
