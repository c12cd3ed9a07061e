// The loading screen before driving: on the level selection's loading panel, 3 s after the panel
// first shows it asks for an interstitial and loads "gameplay" in the background, held until the
// player taps to continue.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class AsyncOperation;

class SceneLoader : public Component {
 public:
  std::string sceneName;
  GameObject* tapToContinueBtn = nullptr;
  GameObject* loadingtxt = nullptr;
  AsyncOperation* asyncOperation = nullptr;

  void Start() override;

  void activeNext();
  void LoadScene(const std::string& scene);
  void TabToContinue();

  static void Describe(ClassBuilder<SceneLoader>& c);
};

}  // namespace ts
