#include "devtools/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace ts {

void FPSDisplay::Update() {
  // Real frame time: the label tells how fast the game draws, paused or not.
  deltaTime += (Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  msec = deltaTime * 1000.0f;
  fps = 1.0f / deltaTime;
  if (fpsText != nullptr) fpsText->text = Format(msec, fps);
}

std::string FPSDisplay::Format(float msec, float fps) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", msec, std::round(fps));
  return text;
}

void FPSDisplay::Describe(ClassBuilder<FPSDisplay>& c) {
  c.TS_FIELDS(FPSDisplay, deltaTime, msec, fps, fpsText);
}

}  // namespace ts
