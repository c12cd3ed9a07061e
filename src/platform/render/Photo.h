// The player's photo of the scene: the game asks for one (the camera button, F12) and the window,
// which alone has pixels, takes it after the frame and says where it went. Headless a request is
// kept and nothing is taken.
#pragma once

#include "platform/core/PerEngine.h"

namespace ts {

class Photo {
 public:
  static void Request();
  // True once for each request made since the last call.
  static bool TakeRequest();

 private:
  static PerEngine<bool> requested_;
};

}  // namespace ts
