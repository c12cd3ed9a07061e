/*
 * The operations keep presses, speed, brake state and the grabbed name in fields, and act on the
 * horn, panel and animator only where these are set. SetSpeed stores its value without logging;
 * LeverReleased logs the last one stored.
 */
#include "devtools/WidgetDemo.h"

#include <cstdio>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/Slider.h"

namespace ts {

void WidgetDemo::Honk() {
  // Counted even when no horn is set, so the number tells of presses and not of sounds.
  ++honks;
  if (horn) horn->Play();
  Log::Write("WidgetDemo: honk " + std::to_string(honks));
}

void WidgetDemo::Unlock() {
  ++unlocks;
  Log::Write("WidgetDemo: unlocked");
}

void WidgetDemo::ClosePanel() {
  if (panel) panel->SetActive(false);
}

void WidgetDemo::SetSpeed(float value) {
  speed = value;
}

void WidgetDemo::BrakeOn() {
  Brake(true);
}

void WidgetDemo::BrakeOff() {
  Brake(false);
}

void WidgetDemo::Brake(bool on) {
  braking = on;
  if (animator) animator->SetBool("braking", on);
}

void WidgetDemo::LeverGrabbed(GameObject* lever) {
  // A null lever is stored as "nothing", which differs from the empty string held before the first
  // grab.
  grabbed = lever ? lever->name() : "nothing";
}

void WidgetDemo::LeverReleased() {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", speed);
  Log::Write(std::string("WidgetDemo: lever let go at ") + buffer);
}

void WidgetDemo::Describe(ClassBuilder<WidgetDemo>& c) {
  c.TS_FIELDS(WidgetDemo, horn, animator, panel, lever, honks, unlocks, speed, braking, grabbed)
      .TS_OPS(WidgetDemo, Honk, Unlock, ClosePanel, SetSpeed, BrakeOn, BrakeOff, LeverGrabbed,
              LeverReleased);
}

}  // namespace ts
