#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

// Finds the engine that is current while its object is torn down.
class EngineWitness : public Component {
 public:
  static Engine* seenAtDestroy;
  void OnDestroy() override { seenAtDestroy = Engine::TryCurrent(); }
};
Engine* EngineWitness::seenAtDestroy = nullptr;

// Makes its engines by hand: the fixture's would replace one only after the other went.
using EngineTest = EngineFixture;

TEST_F(EngineTest, ReplacingAnEngineBeforeTheOldOneIsGoneKeepsTheNewOneCurrent) {
  auto old = std::make_unique<Engine>("/nonexistent");
  old->scenes().persistentScene()->CreateObject("Witness")->AddComponent<EngineWitness>();
  Engine* oldAddress = old.get();
  // As `engine = std::make_unique<Engine>()` does: the new engine exists before the old one goes.
  auto replacement = std::make_unique<Engine>("/nonexistent");
  old.reset();
  EXPECT_EQ(EngineWitness::seenAtDestroy, oldAddress);
  EXPECT_EQ(Engine::TryCurrent(), replacement.get());
  replacement->Frame(0.1f);
  EXPECT_EQ(replacement->time().frameCount, 1);
  replacement.reset();
  EXPECT_EQ(Engine::TryCurrent(), nullptr);
}

}  // namespace
}  // namespace ts

namespace ts {
namespace {

using LogTest = EngineFixture;

TEST_F(LogTest, MemoryKeepsTheNewestLinesAndCountsTheOnesItLetGo) {
  const size_t written = Log::kKeptLines + 10;
  for (size_t i = 0; i < written; ++i) Log::Write("line " + std::to_string(i));
  EXPECT_EQ(Log::Dropped() + Log::Lines().size(), written);
  EXPECT_EQ(Log::Dropped(), Log::kKeptLines / 2);
  EXPECT_EQ(Log::Lines().front(), "line " + std::to_string(Log::Dropped()));
  EXPECT_EQ(Log::Lines().back(), "line " + std::to_string(written - 1));
  Log::Clear();
  EXPECT_EQ(Log::Dropped(), 0u);
}

// Long lines fill the text before the count is reached; the older half still goes in place, and
// a position kept as Dropped() + index still names its line.
TEST_F(LogTest, LongLinesDropTheOlderHalfByTheirText) {
  const std::string pad(1000, '.');
  const size_t written = 2 * Log::kKeptBytes / pad.size();
  const size_t marked = written - 10;
  for (size_t i = 0; i < written; ++i) Log::Write(std::to_string(i) + pad);
  EXPECT_GT(Log::Dropped(), 0u);
  EXPECT_LT(Log::Lines().size(), Log::kKeptLines);
  EXPECT_EQ(Log::Dropped() + Log::Lines().size(), written);
  EXPECT_EQ(Log::Lines()[marked - Log::Dropped()], std::to_string(marked) + pad);
  EXPECT_EQ(Log::Lines().back(), std::to_string(written - 1) + pad);
  // A line longer than the whole text is kept whole, as the only one.
  const std::string huge(Log::kKeptBytes + 1, 'x');
  Log::Write(huge);
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines().back(), huge);
  EXPECT_EQ(Log::Dropped() + 1, written + 1);
  Log::Write("after");
  EXPECT_EQ(Log::Lines().back(), "after");
  Log::Clear();
}

TEST_F(LogTest, LinesReadBackAsWritten) {
  Log::Write("Speed : ", "12");
  Log::Write("");
  Log::Write("plain");
  const std::vector<std::string> expected = {"Speed : 12", "", "plain"};
  EXPECT_EQ(std::vector<std::string>(Log::Lines().begin(), Log::Lines().end()), expected);
  // A kept line written again, up to the drop that moves the memory under it.
  while (Log::Dropped() == 0) Log::Write(Log::Lines().front());
  EXPECT_EQ(Log::Dropped(), Log::kKeptLines / 2);
  EXPECT_EQ(Log::Lines().back(), "Speed : 12");
  EXPECT_EQ(Log::Lines().end() - Log::Lines().begin(),
            static_cast<std::ptrdiff_t>(Log::Lines().size()));
  Log::Clear();
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_EQ(Log::Lines().begin(), Log::Lines().end());
}

}  // namespace
}  // namespace ts
