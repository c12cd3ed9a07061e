// A screen that asks for the app-open advert when the game comes back to it from the background:
// the main menu, train and level selection, and the driving scene's level manager.
#pragma once

#include "platform/core/Component.h"

namespace ts {

class AppOpenScreen : public Component {
 public:
  void OnApplicationPause(bool paused) override;

 protected:
  // Whether a return now may show the advert; the main menu holds it back while the splash runs.
  virtual bool AppOpenOnReturn() const { return true; }
};

}  // namespace ts
