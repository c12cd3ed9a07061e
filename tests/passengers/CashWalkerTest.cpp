/*
 * Loads a small platform scene in which two walkers head for the door of a train car, then checks
 * their pace and what their arrival leaves behind. The stored cash, the label's text and the coin
 * animation are all read back after the walkers are gone, so both walkers must feed the same
 * total. The fixture writes the scene and the cash before it starts the level, and each test then
 * drives time forward only through Frames.
 */
#include <string>

#include "../gameplay/GameplayFixture.h"
#include "passengers/characterMovement.h"
#include "platform/animation/Animation.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "state/StoredKeys.h"

namespace ts {
namespace {

// Two cash walkers 3 m beside a train car, facing it and heading for its door; a coin effect
// and the cash label.
constexpr const char* kPlatform = R"({"objects": [
  {"name": "Car", "tag": "Player", "components": [{"class": "BoxCollider", "size": [3, 4, 10], "center": [0, 2, 0]}],
   "children": [{"name": "Door", "tag": "door", "transform": {"position": [1.5, 0, 0]}}]},
  {"name": "Dollar", "components": [{"class": "Animation", "clips": [{"name": "Spin", "length": 5}]}]},
  {"name": "Cash", "components": [{"class": "Text"}]},
  {"name": "WalkerA", "transform": {"position": [4.5, 0, 0], "rotation": [0, -90, 0]}, "components": [
    {"class": "Animation", "clips": [{"name": "Move_Walk225", "length": 1}]},
    {"class": "characterMovement", "dollar": "Dollar", "cashtext": "Cash"}]},
  {"name": "WalkerB", "transform": {"position": [4.5, 0, 0.5], "rotation": [0, -90, 0]}, "components": [
    {"class": "Animation", "clips": [{"name": "Move_Walk225", "length": 1}]},
    {"class": "characterMovement", "dollar": "Dollar", "cashtext": "Cash"}]}
]})";

class CashWalkerTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    WriteScene("Platform", kPlatform);
    Prefs::SetInt(keys::cash, 300);
    Start("Platform");
    walker_ = GameObject::Find("WalkerA");
  }
  GameObject* walker_ = nullptr;
};

// 0.06 a frame at 60 fps, so 3.6 a second at any rate.
TEST_F(CashWalkerTest, WalkersHeadForTheDoorAtTheSameSpeedWhateverTheFrameTime) {
  // At 3.6 m a second, 0.1 s takes 0.36 m off the starting 4.5, 1/60 s takes 0.06 and 0.01 s takes
  // 0.036, which gives 4.14, 4.08 and 4.044. A step counted per frame would shift x equally each
  // time.
  Frames(1, 0.1f);
  EXPECT_NEAR(walker_->transform()->position().x, 4.14, 1e-4);
  Frames(1, 1.0f / 60.0f);
  EXPECT_NEAR(walker_->transform()->position().x, 4.08, 1e-4);
  Frames(1, 0.01f);
  EXPECT_NEAR(walker_->transform()->position().x, 4.044, 1e-4);
  EXPECT_TRUE(walker_->GetComponent<Animation>()->IsPlaying("Move_Walk225"));
}

TEST_F(CashWalkerTest, EachWalkerThatReachesTheTrainVanishesAndAddsAThousandCash) {
  Frames(40);
  // Looked up by name, because walker_ was taken before the walkers vanished.
  EXPECT_EQ(GameObject::Find("WalkerA"), nullptr);
  EXPECT_EQ(GameObject::Find("WalkerB"), nullptr);
  // 300 from SetUp plus 1000 for each of the two walkers.
  EXPECT_EQ(Prefs::GetInt(keys::cash), 2300);
  EXPECT_EQ(Get<Text>("Cash")->text, "2300");
  EXPECT_TRUE(Get<Animation>("Dollar")->isPlaying());
}

}  // namespace
}  // namespace ts
