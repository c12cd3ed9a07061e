#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace ts {
namespace {

// Finds the engine that is current while its object is torn down.
class EngineWitness : public Component {
 public:
  static Engine* seenAtDestroy;
  void OnDestroy() override { seenAtDestroy = Engine::TryCurrent(); }
};
Engine* EngineWitness::seenAtDestroy = nullptr;

TEST(EngineTest, ReplacingAnEngineBeforeTheOldOneIsGoneKeepsTheNewOneCurrent) {
  Log::SetEcho(false);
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

TEST(LogTest, MemoryKeepsTheNewestLinesAndCountsTheOnesItLetGo) {
  Log::SetEcho(false);
  Log::Clear();
  const size_t written = Log::kKeptLines + 10;
  for (size_t i = 0; i < written; ++i) Log::Write("line " + std::to_string(i));
  EXPECT_EQ(Log::Dropped() + Log::Lines().size(), written);
  EXPECT_EQ(Log::Dropped(), Log::kKeptLines / 2);
  EXPECT_EQ(Log::Lines().front(), "line " + std::to_string(Log::Dropped()));
  EXPECT_EQ(Log::Lines().back(), "line " + std::to_string(written - 1));
  Log::Clear();
  EXPECT_EQ(Log::Dropped(), 0u);
}

}  // namespace
}  // namespace ts
