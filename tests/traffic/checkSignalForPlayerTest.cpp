#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "support/EngineFixture.h"
#include "traffic/checkSignalForPlayer.h"

namespace ts {
namespace {

using Lines = std::vector<std::string>;

// The train's look-out at the origin facing +z (far ray 60 m, near ray 10 m) and one signal head
// 40 m ahead: lamps stop, ready, go, and the "sigstop" sign the rays meet.
class checkSignalForPlayerTest : public EngineFixture {
 protected:
  void SetUp() override {
    StartEngine();
    Scene* scene = engine_->scenes().persistentScene();
    head_ = scene->CreateObject("Head");
    head_->transform()->SetPosition({0, 0, 40});
    for (const char* lamp : {"Stop", "Ready", "Go"})
      scene->CreateObject(lamp, head_)->SetActive(false);
    GameObject* sign = scene->CreateObject("Sign", head_);
    sign->SetTag("sigstop");
    sign->AddComponent<BoxCollider>()->SetSize({2, 4, 1});
    eye_ = scene->CreateObject("LookOut");
    auto* look = eye_->AddComponent<checkSignalForPlayer>();
    look->distance = 60;
    look->distance1 = 10;
    Log::Clear();
  }
  void Light(int lamp) { head_->child(lamp)->SetActive(true); }
  // What the look-out logged in one frame with the train's front at `z`.
  Lines FrameAt(float z) {
    eye_->transform()->SetPosition({0, 0, z});
    Log::Clear();
    engine_->Frame(0.02f);
    return {Log::Lines().begin(), Log::Lines().end()};
  }

  GameObject* head_ = nullptr;
  GameObject* eye_ = nullptr;
};

TEST_F(checkSignalForPlayerTest, EachAspectIsReportedOnceWhenTheFarRayFirstMeetsTheSignal) {
  struct Case {
    int lit;  // -1: no lamp
    const char* aspect;
  };
  for (const Case c : {Case{0, "ruk jao"}, Case{1, "ready to go"}, Case{2, "gooooooooo"},
                       Case{-1, "gooooooooo"}}) {
    SCOPED_TRACE(c.aspect);
    SetUp();
    if (c.lit >= 0) Light(c.lit);
    EXPECT_EQ(FrameAt(-30), (Lines{"chalta reh", "chalta reh"})) << "nothing within 60 m";
    EXPECT_EQ(FrameAt(-15), (Lines{"stop now", c.aspect}));
    EXPECT_EQ(FrameAt(-10), Lines{}) << "as long as the far ray keeps seeing it";
    Light(0);
    EXPECT_EQ(FrameAt(0), Lines{}) << "an aspect change on the approach is not reported again";
  }
}

TEST_F(checkSignalForPlayerTest, PassingARedSignalSaysGameoverOnceAndBothLatchesClearAfterIt) {
  Light(0);
  FrameAt(0);
  EXPECT_EQ(FrameAt(32), Lines{"gameover"});
  EXPECT_EQ(FrameAt(35), Lines{});
  EXPECT_EQ(FrameAt(45), (Lines{"chalta reh", "chalta reh"}));
  // A second red signal further on is reported afresh.
  head_->transform()->SetPosition({0, 0, 100});
  EXPECT_EQ(FrameAt(50), (Lines{"stop now", "ruk jao"}));
}

TEST_F(checkSignalForPlayerTest, NearRayOnANonRedSignalSaysGameoverNot) {
  Light(2);
  FrameAt(0);
  EXPECT_EQ(FrameAt(35), Lines{"gameover not"});
}

TEST_F(checkSignalForPlayerTest, ANearLatchWaitsUntilTheFarRayHasLostSightToo) {
  Light(0);
  FrameAt(0);
  FrameAt(35);
  // A wall far ahead keeps the far latch set although the signal is behind the train.
  GameObject* wall = engine_->scenes().persistentScene()->CreateObject("Wall");
  wall->transform()->SetPosition({0, 0, 100});
  wall->AddComponent<BoxCollider>()->SetSize({10, 10, 1});
  EXPECT_EQ(FrameAt(45), Lines{}) << "far ray hits the wall, near ray nothing: no line";
  wall->SetActive(false);
  EXPECT_EQ(FrameAt(46), (Lines{"chalta reh", "chalta reh"}));
}

TEST_F(checkSignalForPlayerTest, AColliderInFrontHidesTheSignalFromBothRays) {
  Light(0);
  GameObject* van = engine_->scenes().persistentScene()->CreateObject("Van");
  van->transform()->SetPosition({0, 0, 38});
  van->AddComponent<BoxCollider>()->SetSize({3, 3, 2});
  // The far ray meets the van, the near one nothing: only the near ray's all-clear.
  EXPECT_EQ(FrameAt(0), Lines{"chalta reh"});
  EXPECT_EQ(FrameAt(30), Lines{}) << "both rays meet the van";
}

// The near ray is answered from the far one's hit only while it reaches no further; set longer,
// it looks for itself.
TEST_F(checkSignalForPlayerTest, ANearRayLongerThanTheFarOneLooksForItself) {
  Light(0);
  auto* look = eye_->GetComponent<checkSignalForPlayer>();
  look->distance = 5;
  look->distance1 = 10;
  EXPECT_EQ(FrameAt(32), (Lines{"chalta reh", "gameover"})) << "the sign 7.5 m ahead";
  look->distance = 10;
  look->distance1 = 5;
  EXPECT_EQ(FrameAt(45), (Lines{"chalta reh", "chalta reh"}));
  EXPECT_EQ(FrameAt(32), (Lines{"stop now", "ruk jao"})) << "the far ray only: 7.5 m is past 5";
}

}  // namespace
}  // namespace ts
