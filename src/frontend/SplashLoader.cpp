/*
 * Runs as a timed chain: Start arms a delayed call, that call begins a held scene load, and the
 * tap handler releases the load through asyncOperation.
 */
#include "frontend/SplashLoader.h"

#include "frontend/ScreenSteps.h"
#include "platform/ads/AdService.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneManager.h"

namespace ts {

bool SplashLoader::splashInter = true;

void SplashLoader::Start() {
  // Set again on each start, because the static outlives the scene and may have been cleared
  // since.
  splashInter = true;
  Invoke("GameStart", 8.0);
}

void SplashLoader::GameStart() {
  LoadScene("MainMenu");
}

void SplashLoader::LoadScene(const std::string& scene) {
  sceneName = scene;
  // The coroutine gets the address of asyncOperation, so the operation it stores there is the one
  // TabToContinue releases.
  StartCoroutine(HeldLoad(sceneName,
                          {.realtimeWait = true,
                           .wait = 0.5,
                           .captionFirst = true,
                           .caption = loadingTxt,
                           .tapToContinue = tapToContinueBtn},
                          &asyncOperation));
}

void SplashLoader::TabToContinue() {
  // A second tap releases nothing new but asks for one more interstitial, as each tap does.
  ReleaseHeldLoad(asyncOperation);
  AdService::RequestInterstitial(false);
}

void SplashLoader::Describe(ClassBuilder<SplashLoader>& c) {
  c.TS_STATIC_FIELDS(SplashLoader, splashInter)
      .TS_FIELDS(SplashLoader, sceneName, tapToContinueBtn, loadingTxt)
      .TS_OPS(SplashLoader, GameStart, LoadScene, TabToContinue);
}

}  // namespace ts
