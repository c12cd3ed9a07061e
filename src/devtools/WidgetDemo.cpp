/*
 * Keeps a count or the last value for widget calls it receives and passes some of them on to a
 * horn, an animator or a panel, each of which may be left unset.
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

// Both pedal operations end here, so the field and the animator's flag change together; the field
// is kept even without an animator.
void WidgetDemo::Brake(bool on) {
  braking = on;
  if (animator) animator->SetBool("braking", on);
}

// The parameter hides the lever field, so the name is that of the object passed in; a null one is
// recorded as the word "nothing".
void WidgetDemo::LeverGrabbed(GameObject* lever) {
  grabbed = lever ? lever->name() : "nothing";
}

void WidgetDemo::LeverReleased() {
  char buffer[32];
  // Formatted with %g so that 0.5 reads 0.5, where std::to_string would give 0.500000.
  std::snprintf(buffer, sizeof buffer, "%g", speed);
  Log::Write(std::string("WidgetDemo: lever let go at ") + buffer);
}

void WidgetDemo::Describe(ClassBuilder<WidgetDemo>& c) {
  c.field(TS_NAMED(WidgetDemo, horn))
      .field(TS_NAMED(WidgetDemo, animator))
      .field(TS_NAMED(WidgetDemo, panel))
      .field(TS_NAMED(WidgetDemo, lever))
      .field(TS_NAMED(WidgetDemo, honks))
      .field(TS_NAMED(WidgetDemo, unlocks))
      .field(TS_NAMED(WidgetDemo, speed))
      .field(TS_NAMED(WidgetDemo, braking))
      .field(TS_NAMED(WidgetDemo, grabbed))
      .op(TS_NAMED(WidgetDemo, Honk))
      .op(TS_NAMED(WidgetDemo, Unlock))
      .op(TS_NAMED(WidgetDemo, ClosePanel))
      .op(TS_NAMED(WidgetDemo, SetSpeed))
      .op(TS_NAMED(WidgetDemo, BrakeOn))
      .op(TS_NAMED(WidgetDemo, BrakeOff))
      .op(TS_NAMED(WidgetDemo, LeverGrabbed))
      .op(TS_NAMED(WidgetDemo, LeverReleased));
}

}  // namespace ts
