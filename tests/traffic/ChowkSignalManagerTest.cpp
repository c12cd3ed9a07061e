#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"
#include "traffic/ChowkSignalManager.h"

namespace ts {
namespace {

// A quarter second is exact in float, so step boundaries fall on whole frames.
constexpr float kStep = 0.25f;

class ChowkSignalManagerTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    Registry::Global().Register<ChowkSignalManager>("ChowkSignalManager");
    Restart();
  }

  // There is one engine at a time: the old one goes first.
  void Restart() { StartEngine(); }

  // A crossroads with `heads` heads of three lamps; the lamps start as the scene gave them: all
  // lit, so a head the cycle never touches is easy to tell.
  ChowkSignalManager* Crossroads(int heads, int type, float green, float yellow, float red) {
    Scene* scene = engine_->scenes().persistentScene();
    crossroads_ = scene->CreateObject("Chowk");
    crossroads_->SetActive(false);
    for (int h = 0; h < heads; ++h) {
      GameObject* head = scene->CreateObject("Head" + std::to_string(h), crossroads_);
      for (const char* lamp : {"Stop", "Ready", "Go"}) scene->CreateObject(lamp, head);
    }
    auto* lights = crossroads_->AddComponent<ChowkSignalManager>();
    lights->signalChowkType = type;
    lights->greenLightDelay = green;
    lights->YellowLightDelay = yellow;
    lights->RedLightDelay = red;
    crossroads_->SetActive(true);
    return lights;
  }

  // One letter per head: the lit lamp (r, y, g), '-' for none, '*' for more than one.
  std::string Lamps() const {
    std::string shown;
    for (int h = 0; h < crossroads_->childCount(); ++h) {
      GameObject* head = crossroads_->child(h);
      std::string lit;
      for (int lamp = 0; lamp < 3; ++lamp) {
        if (head->child(lamp)->activeSelf()) lit += "ryg"[lamp];
      }
      shown += lit.empty() ? '-' : lit.size() == 1 ? lit[0] : '*';
    }
    return shown;
  }

  // The lamp states over `frames` frames, each with the number of frames it lasted.
  std::vector<std::pair<std::string, int>> Run(int frames) {
    std::vector<std::pair<std::string, int>> seen{{Lamps(), 0}};
    for (int i = 0; i < frames; ++i) {
      engine_->Frame(kStep);
      if (Lamps() == seen.back().first) {
        ++seen.back().second;
      } else {
        seen.push_back({Lamps(), 1});
      }
    }
    return seen;
  }

  GameObject* crossroads_ = nullptr;
};

using Shown = std::vector<std::pair<std::string, int>>;

TEST_F(ChowkSignalManagerTest, RightOfWayPassesFromHeadToHeadForEachJunctionType) {
  struct Case {
    int heads;
    int type;
    Shown expected;  // green 1 s, yellow 0.5 s, red 2 s, in frames of 0.25 s
  };
  const Case cases[] = {
      // Three-way: a fourth head keeps the lamps the scene gave it.
      {4,
       3,
       {{"grr*", 3}, {"yyr*", 2}, {"rgr*", 8}, {"ryy*", 2}, {"rrg*", 4}, {"yry*", 2}, {"grr*", 1}}},
      {4,
       4,
       {{"grrr", 3},
        {"yyrr", 2},
        {"rgrr", 8},
        {"ryyr", 2},
        {"rrgr", 4},
        {"rryy", 2},
        {"rrrg", 8},
        {"yrry", 2},
        {"grrr", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Restart();
    Crossroads(c.heads, c.type, 1.0f, 0.5f, 2.0f);
    // The first state is shown at creation and lasts until the first wait ends; the last one is
    // the next cycle's first step, one frame after 2g + r + 3y = 5.5 s or 2g + 2r + 4y = 8 s.
    const int cycleFrames = c.type == 3 ? 22 : 32;
    EXPECT_EQ(Run(cycleFrames), c.expected);
  }
}

TEST_F(ChowkSignalManagerTest, SwitchingToFourWayTakesEffectAtTheNextFirstStep) {
  ChowkSignalManager* lights = Crossroads(4, 3, 1.0f, 0.5f, 2.0f);
  Run(10);  // in step 3 of the three-way cycle
  lights->signalChowkType = 4;
  const Shown seen = Run(12 + 10);
  // The three-way cycle finishes, then the four-way one starts with head 3 at stop.
  EXPECT_EQ(seen[1].first, "ryy*");
  EXPECT_EQ(seen[3].first, "yry*");
  EXPECT_EQ(seen[4].first, "grrr");
  EXPECT_EQ(seen[6].first, "rgrr");
}

TEST_F(ChowkSignalManagerTest, ZeroDelaysStillRunEveryStepInOrderOnePerFrame) {
  Crossroads(3, 3, 0, 0, 0);
  const Shown seen = Run(7);
  const std::vector<std::string> order{"grr", "yyr", "rgr", "ryy", "rrg", "yry", "grr", "yyr"};
  ASSERT_EQ(seen.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(seen[i].first, order[i]) << "step " << i;
}

TEST_F(ChowkSignalManagerTest, DelayChangedDuringAWaitCountsFromTheNextStepUsingIt) {
  ChowkSignalManager* lights = Crossroads(3, 3, 1.0f, 0.5f, 2.0f);
  lights->greenLightDelay = 0.25f;  // step 1 already waits its 1 s
  const Shown seen = Run(22);
  EXPECT_EQ(seen[0], (std::pair<std::string, int>{"grr", 3}));
  EXPECT_EQ(seen[4], (std::pair<std::string, int>{"rrg", 1}));
}

TEST_F(ChowkSignalManagerTest, MissingHeadStopsTheCycleWithALogLine) {
  Crossroads(3, 4, 0, 0, 0);
  EXPECT_EQ(engine_->scheduler().runningSequences(), 0);
  bool logged = false;
  for (std::string_view line : Log::Lines()) logged |= line.find("head 3") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(ChowkSignalManagerTest, DeactivatingTheCrossroadsStopsTheCycleForGood) {
  Crossroads(3, 3, 0, 0, 0);
  Run(1);
  crossroads_->SetActive(false);
  crossroads_->SetActive(true);
  const std::string frozen = Lamps();
  EXPECT_EQ(Run(6).size(), 1u) << "still " << frozen;
}

}  // namespace
}  // namespace ts
