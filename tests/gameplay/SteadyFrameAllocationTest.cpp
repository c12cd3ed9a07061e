// A steady frame of the driving scene as it ships makes no heap allocation, dry or raining, with
// or without the built-in driver: a phone pays for every block, and a frame that allocates a
// little each time fragments the heap over a long session. The count is exact, so the budget is
// zero, not a rate.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <variant>

#include "GameplayFixture.h"
#include "app/PlayRunner.h"
#include "app/PlayScript.h"
#include "gameplay/GameController.h"
#include "gameplay/PlayerController.h"
#include "gameplay/TrainCarManager.h"
#include "gameplay/TrainManager.h"
#include "platform/spline/SplineController.h"
#include "support/AllocationCounter.h"

namespace ts {
namespace {

// Frames before the count starts: the scene's first frames fill its caches and pools.
constexpr long kWarmUpFrames = 180;
constexpr long kCountedFrames = 300;

struct SteadyCase {
  const char* name;
  bool raining;
  bool driver;
};

void PrintTo(const SteadyCase& c, std::ostream* out) {
  *out << c.name;
}

// The first level with the first train, at speed: past the first frames' caches, through the
// trigger volumes along the line (the train logs on every fixed step inside one).
std::string DrivingScript(const SteadyCase& c) {
  std::string script =
      "set int levelno 0\n"
      "set int vehicle 0\n"
      "set int ModeNo 1\n"
      "scene gameplay\n"
      "frames 3\n";
  script += c.driver ? "autopilot on\n" : "slide GameController.raceslider 12\n";
  if (c.raining) {
    script +=
        "activate PlayerController.rain true\n"
        "activate PlayerController.drivercamrain true\n"
        "activate PlayerController.rotaioncamrain true\n";
  }
  script += "frames " + std::to_string(kWarmUpFrames + kCountedFrames) + "\n";
  return script;
}

class SteadyFrameAllocationTest : public GameplayFixture,
                                  public testing::WithParamInterface<SteadyCase> {};

TEST_P(SteadyFrameAllocationTest, MakesNoHeapAllocation) {
  auto parsed = ParsePlayScript("steady.play", DrivingScript(GetParam()));
  ASSERT_TRUE(std::holds_alternative<PlayScript>(parsed)) << std::get<std::string>(parsed);
  engine_ = std::make_unique<Engine>(TRACKSIDE_SOURCE_DIR "/data");
  PlayRunner runner(*engine_, std::get<PlayScript>(std::move(parsed)));

  long frame = 0;
  long allocationsAtStart = 0;
  long allocationsAtEnd = 0;
  size_t linesAtStart = 0;
  size_t linesAtEnd = 0;
  double trainAtStart = 0;
  double trainAtEnd = 0;
  // How far along its line the first train's first car is (the stored train is the first).
  const auto train = [] {
    return GameController::inst->trainmanager.front()->Cars().front()->Waggon->absolutePosition();
  };
  // Frames are counted from the script's first `frames`, after the scene has loaded.
  runner.afterFrame = [&] {
    ++frame;
    if (frame == kWarmUpFrames) {
      allocationsAtStart = alloc_count::Count();
      linesAtStart = Log::Dropped() + Log::Lines().size();
      trainAtStart = train();
    } else if (frame == kWarmUpFrames + kCountedFrames) {
      allocationsAtEnd = alloc_count::Count();
      linesAtEnd = Log::Dropped() + Log::Lines().size();
      trainAtEnd = train();
    }
  };
  ASSERT_EQ(runner.Run(), 0) << (Log::Lines().empty() ? "" : Log::Lines().back());
  ASSERT_GE(frame, kWarmUpFrames + kCountedFrames);

  EXPECT_EQ(allocationsAtEnd - allocationsAtStart, 0);
  // The counted frames wrote the game's per-step lines, so their formatting and keeping count.
  EXPECT_GT(linesAtEnd, linesAtStart);
  EXPECT_GT(trainAtEnd - trainAtStart, 20.0) << "the train did not drive";
  EXPECT_EQ(PlayerController::instance->rain->activeInHierarchy(), GetParam().raining);
}

INSTANTIATE_TEST_SUITE_P(DrivingScene, SteadyFrameAllocationTest,
                         testing::Values(SteadyCase{"Dry", false, false},
                                         SteadyCase{"Raining", true, false},
                                         SteadyCase{"DryByTheDriver", false, true},
                                         SteadyCase{"RainingByTheDriver", true, true}),
                         [](const testing::TestParamInfo<SteadyCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ts
