/*
 * Runs a crossroads' lights from fixed tables of steps. Awake starts one coroutine, which shows a
 * step through ShowStep, waits the delay that step names, and goes round again. The first step
 * that finds a head or lamp missing ends the coroutine, and nothing here restarts it.
 */
#include "traffic/ChowkSignalManager.h"

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "traffic/SignalHead.h"

namespace ts {

namespace {

enum class Delay { Green, Yellow, Red };

struct Step {
  // One letter per head: "yyr" puts heads 0 and 1 on ready and head 2 on stop.
  const char* lamps;
  // Picks the delay field to wait on, whatever lamps are lit: "rgr" waits RedLightDelay.
  Delay wait;
};

constexpr Step kThreeWay[] = {
    {"grr", Delay::Green},  {"yyr", Delay::Yellow}, {"rgr", Delay::Red},
    {"ryy", Delay::Yellow}, {"rrg", Delay::Green},  {"yry", Delay::Yellow},
};

constexpr Step kFourWay[] = {
    {"grrr", Delay::Green}, {"yyrr", Delay::Yellow}, {"rgrr", Delay::Red}, {"ryyr", Delay::Yellow},
    {"rrgr", Delay::Green}, {"rryy", Delay::Yellow}, {"rrrg", Delay::Red}, {"yrry", Delay::Yellow},
};

int LitLamp(char lamp) {
  return lamp == 'r' ? 0 : lamp == 'y' ? 1 : 2;
}

}  // namespace

void ChowkSignalManager::Awake() {
  StartCoroutine(LightCycle());
}

Sequence ChowkSignalManager::LightCycle() {
  while (true) {
    // Read once per round, so a changed type takes effect after the current round ends, starting
    // at step 0.
    const bool threeWay = signalChowkType == 3;
    const Step* steps = threeWay ? kThreeWay : kFourWay;
    const int count = threeWay ? 6 : 8;
    for (int i = 0; i < count; ++i) {
      if (!ShowStep(steps[i].lamps)) co_return;
      // Read as the wait starts, so a delay changed meanwhile counts from the next step using it.
      const float seconds = steps[i].wait == Delay::Green    ? greenLightDelay
                            : steps[i].wait == Delay::Yellow ? YellowLightDelay
                                                             : RedLightDelay;
      co_await Wait(seconds);
    }
  }
}

bool ChowkSignalManager::ShowStep(const char* lamps) {
  GameObject* crossroads = gameObject();
  const int heads = static_cast<int>(std::strlen(lamps));
  for (int h = 0; h < heads; ++h) {
    // The string's length sets how many heads are needed; further children are left alone. Heads
    // before a missing one have already been switched.
    GameObject* head = h < crossroads->childCount() ? crossroads->child(h) : nullptr;
    if (head == nullptr || head->childCount() < 3) {
      Log::Write("ChowkSignalManager on \"" + crossroads->name() + "\": head " + std::to_string(h) +
                 " with three lamps is missing; the lights stop");
      return false;
    }
    ShowOnlyLamp(head, LitLamp(lamps[h]));
  }
  return true;
}

void ChowkSignalManager::Describe(ClassBuilder<ChowkSignalManager>& c) {
  c.TS_FIELDS(ChowkSignalManager, signalChowkType, greenLightDelay, YellowLightDelay,
              RedLightDelay);
}

}  // namespace ts
