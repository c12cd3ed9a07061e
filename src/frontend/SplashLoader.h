// The splash screen: 8 s after it starts it loads the main menu in the background and holds it
// there until the player taps to continue.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class AsyncOperation;

class SplashLoader : public Component {
 public:
  // True while the game is coming from the splash, for the whole program: the main menu clears
  // it, and the ad service picks its splash interstitial unit while it holds.
  static bool splashInter;

  std::string sceneName;
  GameObject* tapToContinueBtn = nullptr;
  GameObject* loadingTxt = nullptr;
  AsyncOperation* asyncOperation = nullptr;

  void Start() override;

  void GameStart();
  void LoadScene(const std::string& scene);
  void TabToContinue();

  static void Describe(ClassBuilder<SplashLoader>& c);
};

}  // namespace ts
