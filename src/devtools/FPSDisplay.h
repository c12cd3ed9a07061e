// Frame time and frame rate on a label while the game is tuned: "16.7 ms (60 fps)". The reading
// is smoothed, so the first frames read low and it settles over a few dozen frames.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Text;

class FPSDisplay : public Component {
 public:
  float deltaTime = 0;  // smoothed frame time, seconds
  float msec = 0;
  float fps = 0;
  Text* fpsText = nullptr;

  void Update() override;

  static std::string Format(float msec, float fps);
  static void Describe(ClassBuilder<FPSDisplay>& c);
};

}  // namespace ts
