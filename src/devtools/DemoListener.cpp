/*
 * Subscribes to the demo's blink event under its own pointer, so that OnDisable takes out this
 * object's handler. Blinks raised while it is disabled are missed, and the count carries on from
 * one enabling to the next until ResetCount.
 */
#include "devtools/DemoListener.h"

#include "devtools/EngineDemo.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace ts {

void DemoListener::OnEnable() {
  EngineDemo::blinked.Add(this, [this](int blinks) {
    ++heard;
    if (countLabel)
      countLabel->text = "Heard " + std::to_string(heard) + " of " + std::to_string(blinks);
  });
}

void DemoListener::OnDisable() {
  EngineDemo::blinked.Remove(this);
  Log::Write("DemoListener: unsubscribed after hearing " + std::to_string(heard) + " blinks");
}

void DemoListener::ResetCount() {
  heard = 0;
  if (countLabel) countLabel->text = "Heard 0";
}

void DemoListener::Describe(ClassBuilder<DemoListener>& c) {
  c.TS_FIELDS(DemoListener, countLabel, heard).TS_OPS(DemoListener, ResetCount);
}

}  // namespace ts
