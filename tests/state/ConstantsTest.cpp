/*
 * Checks that the static game flags are cleared both when a Constants component starts and when a
 * new engine is made, by setting them beforehand and reading them back.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "state/Constants.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

// Both tests loop over these pointers, so a flag missing from the list is not checked.
bool* const kFlags[] = {&Constants::gameOver,        &Constants::LevelOver,
                        &Constants::collectAllCoins, &Constants::CompleteBeforeTime,
                        &Constants::vehicleparked,   &Constants::starttime,
                        &Constants::tiltcontrol,     &Constants::steercontrol};

using ConstantsTest = EngineFixture;

TEST_F(ConstantsTest, StartingComponentClearsEveryFlag) {
  Registry::Global().Register<Constants>("Constants");
  Engine& engine = StartEngine();
  for (bool* flag : kFlags) *flag = true;
  engine.scenes().persistentScene()->CreateObject("Flags")->AddComponent<Constants>();
  EXPECT_TRUE(Constants::LevelOver) << "cleared at Start, not at creation";
  // The component's Start runs within this frame, so the flags are read after it.
  engine.Frame(1.0f / 60.0f);
  for (bool* flag : kFlags) EXPECT_FALSE(*flag);
}

TEST_F(ConstantsTest, ANewEngineStartsWithEveryFlagFalse) {
  Registry::Global().Register<Constants>("Constants");
  // Set before the engine is made, so a false afterwards comes from making it.
  for (bool* flag : kFlags) *flag = true;
  StartEngine();
  for (bool* flag : kFlags) EXPECT_FALSE(*flag);
}

}  // namespace
}  // namespace ts
