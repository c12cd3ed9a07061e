/*
 * Start raises the stored run count, queues two timed calls and sets two sequences going. Blink
 * toggles the lamp and raises the event for as long as it runs; FreezeTime stops game time for a
 * while, then switches the listener off. Update writes game and real time side by side, so the
 * stop can be seen on the label.
 */
#include "devtools/EngineDemo.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"

namespace ts {

namespace {
// The demo's own stored counter; it is no key of the game.
constexpr const char* kRunsKey = "demo.runs";

std::string Seconds(double s) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", s);
  return buffer;
}
}  // namespace

Event<int> EngineDemo::blinked;
EngineDemo* EngineDemo::instance = nullptr;

void EngineDemo::Awake() {
  instance = this;
}

void EngineDemo::OnDestroy() {
  // Clears the pointer only if it is still this object's, so a newer instance that has taken it
  // over stays reachable.
  if (instance == this) instance = nullptr;
}

void EngineDemo::Start() {
  const int runs = Prefs::GetInt(kRunsKey) + 1;
  Prefs::SetInt(kRunsKey, runs);
  if (runsLabel) runsLabel->text = "Run " + std::to_string(runs);
  Log::Write("EngineDemo: run " + std::to_string(runs) + " (stored in \"" + kRunsKey + "\")");
  // Both delays are in game time: with the default freeze of one real second at 2 s, Finish comes
  // about 7 real seconds after the start, not 6.
  Invoke("Announce", 1.0);
  Invoke("Finish", 6.0);
  StartCoroutine(Blink());
  StartCoroutine(FreezeTime());
}

void EngineDemo::Update() {
  if (clockLabel) {
    clockLabel->text =
        "game " + Seconds(Time::time()) + " s   real " + Seconds(Time::unscaledTime()) + " s";
  }
}

void EngineDemo::Announce() {
  Log::Write("EngineDemo: timed call at game time " + Seconds(Time::time()) + " s");
}

void EngineDemo::Finish() {
  Log::Write("EngineDemo: done after " + std::to_string(blinks) + " blinks");
}

Sequence EngineDemo::Blink() {
  while (true) {
    co_await Wait(blinkSeconds);
    if (lamp) lamp->SetActive(!lamp->activeSelf());
    // Counted before the event is raised, so the number sent includes this blink: the first
    // listener call gets 1.
    ++blinks;
    blinked.Invoke(blinks);
  }
}

Sequence EngineDemo::FreezeTime() {
  co_await Wait(freezeAt);
  Time::SetTimeScale(0);
  Log::Write("EngineDemo: time scale 0 at game time " + Seconds(Time::time()) + " s");
  // Waits real time: game time stands still, so the blinking and the timed calls stop meanwhile.
  co_await WaitRealtime(freezeRealSeconds);
  Log::Write("EngineDemo: time scale 1 again after " + Seconds(freezeRealSeconds) +
             " s of real time, game time still " + Seconds(Time::time()) + " s");
  // Has to come before the next Wait, which counts game time and would never end at scale 0.
  Time::SetTimeScale(1);
  co_await Wait(1.0);
  if (listener) listener->SetActive(false);
  Log::Write("EngineDemo: listener switched off after " + std::to_string(blinks) + " blinks");
}

void EngineDemo::Describe(ClassBuilder<EngineDemo>& c) {
  c.TS_FIELDS(EngineDemo, runsLabel, clockLabel, lamp, listener, blinkSeconds, freezeAt,
              freezeRealSeconds, blinks)
      .TS_STATIC_FIELDS(EngineDemo, instance)
      .resetStatic(&EngineDemo::blinked)
      .TS_OPS(EngineDemo, Announce, Finish);
}

}  // namespace ts
