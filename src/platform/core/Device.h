// What the game may ask about the device it runs on. The values come from data/config.json and
// the command line (or a play script), so tests can pick any device.
#pragma once

#include <string>
#include <string_view>

namespace ts {

enum class DevicePlatform { Phone, Tablet, Desktop };

struct DeviceInfo {
  int systemMemoryMB = 4096;
  DevicePlatform platform = DevicePlatform::Desktop;
};

const char* DevicePlatformName(DevicePlatform platform);
// "phone", "tablet" or "desktop"; false for anything else.
bool ParseDevicePlatform(std::string_view text, DevicePlatform& out);

class Device {
 public:
  static int systemMemorySize();
  static DevicePlatform platform();
  // More than 3096 MB: the game turns on its heavier effects and views.
  static bool highMemory() { return systemMemorySize() > 3096; }
};

}  // namespace ts
