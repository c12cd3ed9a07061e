// A walking figure swings its legs against each other and its arms against its legs while its
// walker moves over the ground, comes to rest when it stands, does not walk while it rides, and
// sits with its legs forward, lowered onto the seat.
#include <cmath>

#include "../gameplay/GameplayFixture.h"
#include "passengers/WalkCycle.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"

namespace ts {
namespace {

constexpr const char* kWalker = R"({"objects": [
  {"name": "Carriage", "children": [
    {"name": "Walker", "components": [{"class": "Animator"}], "children": [
      {"name": "Figure", "components": [{"class": "WalkCycle", "stride": 0.7, "swing": 30}], "children": [
        {"name": "LegL", "transform": {"position": [-0.1, 0.8, 0]}},
        {"name": "LegR", "transform": {"position": [0.1, 0.8, 0]}},
        {"name": "ArmL", "transform": {"position": [-0.25, 1.4, 0]}},
        {"name": "ArmR", "transform": {"position": [0.25, 1.4, 0]}}]}]}]}
]})";

class WalkCycleTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    WriteScene("Walk", kWalker);
    Start("Walk");
    walker_ = GameObject::Find("Carriage/Walker");
    figure_ = GameObject::Find("Carriage/Walker/Figure");
    ASSERT_NE(figure_, nullptr);
  }
  // The walker steps `metres` forward each of `frames` frames of 1/60 s.
  void Walk(int frames, float metres, GameObject* mover = nullptr) {
    mover = mover != nullptr ? mover : walker_;
    for (int i = 0; i < frames; ++i) {
      Transform* t = mover->transform();
      t->SetLocalPosition(t->localPosition() + glm::vec3(0, 0, metres));
      Frames(1, 1.0f / 60);
    }
  }
  float Angle(const char* limb) {
    return figure_->FindChild(limb)->transform()->localEulerAngles().x;
  }
  static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
  float Swing(const char* limb) { return Signed(Angle(limb)); }

  GameObject* walker_ = nullptr;
  GameObject* figure_ = nullptr;
};

TEST_F(WalkCycleTest, LegsSwingAgainstEachOtherAndArmsAgainstTheLegsWhileWalking) {
  float widest = 0;
  for (int step = 0; step < 60; ++step) {
    Walk(1, 0.025f);  // 1.5 m/s
    const float left = Swing("LegL");
    EXPECT_NEAR(Swing("LegR"), -left, 1e-3);
    EXPECT_NEAR(Swing("ArmL"), -0.8f * left, 1e-3);
    EXPECT_NEAR(Swing("ArmR"), 0.8f * left, 1e-3);
    EXPECT_LE(std::abs(left), 30.001f);
    widest = std::max(widest, std::abs(left));
  }
  EXPECT_GT(widest, 20) << "a full stride swings the legs wide";
  // A stride of 0.7 m each way: 1.5 m is a little more than one whole cycle.
  const WalkCycle* cycle = figure_->GetComponent<WalkCycle>();
  EXPECT_NEAR(cycle->phase(), std::fmod(1.5f / 0.7f * 3.14159265f, 2 * 3.14159265f), 1e-3);
}

TEST_F(WalkCycleTest, AStandingFigureComesToRest) {
  Walk(30, 0.025f);
  EXPECT_GT(figure_->GetComponent<WalkCycle>()->amount(), 0.5f);
  Walk(120, 0);
  EXPECT_LT(std::abs(Swing("LegL")), 0.5f);
  EXPECT_LT(std::abs(Swing("ArmR")), 0.5f);
}

TEST_F(WalkCycleTest, RidingInTheCarriageOrBeingPutOnASeatIsNoStep) {
  Walk(60, 0.2f, GameObject::Find("Carriage"));  // the carriage runs at 12 m/s
  EXPECT_LT(figure_->GetComponent<WalkCycle>()->amount(), 1e-3);
  EXPECT_EQ(Swing("LegL"), 0);
  Walk(1, 3.0f);  // set down somewhere else at once
  EXPECT_EQ(figure_->GetComponent<WalkCycle>()->phase(), 0);
  EXPECT_EQ(Swing("LegL"), 0);
}

TEST_F(WalkCycleTest, ASeatedFigureHasItsLegsForwardAndStandsUpToWalkOn) {
  walker_->GetComponent<Animator>()->SetBool("sit", true);
  Walk(2, 0);
  EXPECT_NEAR(Swing("LegL"), -80, 1e-3);
  EXPECT_NEAR(Swing("LegR"), -80, 1e-3);
  EXPECT_NEAR(figure_->transform()->localPosition().y, -0.45f, 1e-5);
  walker_->GetComponent<Animator>()->SetBool("sit", false);
  Walk(2, 0.025f);
  EXPECT_EQ(figure_->transform()->localPosition().y, 0);
  EXPECT_GT(std::abs(Swing("LegL")), 0);
  EXPECT_LT(std::abs(Swing("LegL")), 30);
}

// A figure that keeps its pose is not posed again each frame, but a limb something else turned
// meanwhile is: the next frame puts it back where the cycle holds it.
TEST_F(WalkCycleTest, ALimbTurnedByAnythingElseIsPosedAgainNextFrame) {
  walker_->GetComponent<Animator>()->SetBool("sit", true);
  Walk(3, 0);
  Transform* leg = figure_->FindChild("LegL")->transform();
  const glm::quat seated = leg->localRotation();
  leg->SetLocalEulerAngles({10, 0, 0});
  Walk(1, 0);
  EXPECT_EQ(leg->localRotation(), seated);
  EXPECT_NEAR(Swing("LegL"), -80, 1e-3);
  // Standing up from the seat changes the pose itself.
  walker_->GetComponent<Animator>()->SetBool("sit", false);
  Walk(1, 0);
  EXPECT_NEAR(Swing("LegL"), 0, 1e-3);
}

}  // namespace
}  // namespace ts
