// The house advert's picture and link always pair up, and closing it restarts the game's clock.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ads/CustomAdsController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Links.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

// Builds the controller by hand with three pictures and three link names in matching order, "A"
// with "a" and so on. Opened addresses land in opened_ instead of leaving the test.
class CustomAdsControllerTest : public EngineFixture {
 protected:
  CustomAdsControllerTest() : EngineFixture(0.1f) {}

  void SetUp() override {
    StartEngine();
    Scene* scene = engine_->scenes().persistentScene();
    GameObject* root = scene->CreateObject("Menu");
    panel_ = scene->CreateObject("Panel");
    cross_ = scene->CreateObject("Cross");
    // Both start hidden, so a test that finds one active knows the controller showed it.
    cross_->SetActive(false);
    panel_->SetActive(false);
    ads_ = root->AddComponent<CustomAdsController>();
    ads_->CustomAdsPanel = panel_;
    ads_->CrossBtn = cross_;
    ads_->BannerAdImage = scene->CreateObject("Picture")->AddComponent<Image>();
    ads_->AdSprites = {"A", "B", "C"};
    ads_->AdsUrl = {"a", "b", "c"};
    Links::Configure({{"a", "https://example.org/a"},
                      {"b", "https://example.org/b"},
                      {"c", "https://example.org/c"}});
    Links::SetHandler([this](const std::string& address) { opened_ = address; });
  }
  void TearDown() override {
    // The handler captures this fixture and must go before the fixture does. The time scale is
    // shared too, and an advert left open would leave it at 0 for the next test.
    Links::SetHandler(nullptr);
    Time::SetTimeScale(1);
    EngineFixture::TearDown();
  }

  GameObject* panel_ = nullptr;
  GameObject* cross_ = nullptr;
  CustomAdsController* ads_ = nullptr;
  std::string opened_;
};

TEST_F(CustomAdsControllerTest, EveryPictureComesUpAndOpensTheLinkAtItsOwnIndex) {
  std::set<int> seen;
  // If the three pictures are equally likely, the chance that 200 openings miss one is far below
  // one in a billion.
  for (int opening = 0; opening < 200; ++opening) {
    ads_->ShowCustomAds();
    ASSERT_GE(ads_->rand, 0);
    ASSERT_LT(ads_->rand, 3);
    seen.insert(ads_->rand);
    const std::string picture = ads_->BannerAdImage->sprite;
    ads_->OpenUrl();
    // In ASCII a small letter is 32 above its capital: "B" is 66, 66 + 32 = 98, which is "b", the
    // end of the address paired with that picture.
    EXPECT_EQ(opened_, "https://example.org/" + std::string(1, static_cast<char>(picture[0] + 32)));
    EXPECT_FALSE(panel_->activeSelf());
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(CustomAdsControllerTest, TheCloseControlComesOnRealTimeAndCloseRestartsTheClock) {
  EXPECT_EQ(CustomAdsController::instance, ads_);
  Time::SetTimeScale(0.5f);
  ads_->ShowCustomAds();
  EXPECT_EQ(Time::timeScale(), 0);
  // Time scale is 0 here, so only real time advances. The checks at 2.9 s and 3.1 s enclose a
  // three-second wait.
  Seconds(2.9);
  EXPECT_FALSE(cross_->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(cross_->activeSelf());
  ads_->Cross();
  EXPECT_EQ(Time::timeScale(), 1) << "even when the game was slowed before it opened";
  EXPECT_FALSE(panel_->activeSelf());
}

TEST_F(CustomAdsControllerTest, PicturesWithoutTheirLinksShowNothing) {
  // Three pictures against two links: the mismatch stops the opening altogether, before the clock
  // is paused.
  ads_->AdsUrl.pop_back();
  ads_->ShowCustomAds();
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace ts
