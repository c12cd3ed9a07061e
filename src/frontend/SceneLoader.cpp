/*
 * Drives the held load of the gameplay scene: Start leads to activeNext, which starts HeldLoad,
 * and the tap then releases it. The link between them is asyncOperation, filled in by HeldLoad and
 * read by TabToContinue.
 */
#include "frontend/SceneLoader.h"

#include "frontend/ScreenSteps.h"
#include "platform/ads/AdService.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace ts {

void SceneLoader::Start() {
  Time::SetTimeScale(1);
  Invoke("activeNext", 3.0);
}

void SceneLoader::activeNext() {
  AdService::RequestInterstitial(true);
  LoadScene("gameplay");
}

void SceneLoader::LoadScene(const std::string& scene) {
  sceneName = scene;
  // HeldLoad waits 1 s more and only then writes the handle through the pointer, so a first tap
  // before that finds null and releases nothing.
  StartCoroutine(HeldLoad(sceneName,
                          {.realtimeWait = false,
                           .wait = 1.0,
                           .captionFirst = false,
                           .caption = loadingtxt,
                           .tapToContinue = tapToContinueBtn},
                          &asyncOperation));
}

void SceneLoader::TabToContinue() {
  AdService::HideMediumRectangle();
  ReleaseHeldLoad(asyncOperation);
}

void SceneLoader::Describe(ClassBuilder<SceneLoader>& c) {
  c.TS_FIELDS(SceneLoader, sceneName, tapToContinueBtn, loadingtxt)
      .TS_OPS(SceneLoader, activeNext, LoadScene, TabToContinue);
}

}  // namespace ts
