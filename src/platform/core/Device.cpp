/*
 * Maps platform values to their text names and back, and answers the static device questions from
 * the current engine's device info, so an engine must exist before those are asked.
 */
#include "platform/core/Device.h"

#include "platform/core/Engine.h"

namespace ts {

const char* DevicePlatformName(DevicePlatform platform) {
  switch (platform) {
    case DevicePlatform::Phone:
      return "phone";
    case DevicePlatform::Tablet:
      return "tablet";
    case DevicePlatform::Desktop:
      return "desktop";
  }
  return "desktop";
}

// Tries each platform's own name, so both directions share one spelling; `out` is left untouched
// when nothing matches.
bool ParseDevicePlatform(std::string_view text, DevicePlatform& out) {
  for (DevicePlatform p :
       {DevicePlatform::Phone, DevicePlatform::Tablet, DevicePlatform::Desktop}) {
    if (text == DevicePlatformName(p)) {
      out = p;
      return true;
    }
  }
  return false;
}

int Device::systemMemorySize() {
  return Engine::Current().device().systemMemoryMB;
}
DevicePlatform Device::platform() {
  return Engine::Current().device().platform;
}

}  // namespace ts
