// The player's photo of the scene: the game asks for one (the camera button, F12) and the window,
// which alone has pixels, takes it after the frame and says where it went. Headless a request is
// kept and nothing is taken.
#pragma once

#include <ctime>
#include <string>

#include "platform/core/PerEngine.h"

namespace ts {

class Photo {
 public:
  static void Request();
  // True once for each request made since the last call.
  static bool TakeRequest();
  // The file name of a photo taken at `when` (local time): "Trackside_2027-01-02_14-05-09.png".
  static std::string FileName(std::time_t when);

 private:
  static PerEngine<bool> requested_;
};

}  // namespace ts
