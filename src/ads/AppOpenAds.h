// Loads the app-open advert and shows it when the game asks, as the player comes back to the
// game. One advert is held at a time; after it has been on show (or failed to show) the next one
// loads.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class AppOpenAd;
struct AdError;

class AppOpenAds : public Component, public AdService::AppOpenBackend {
 public:
  static constexpr double kFirstLoadDelay = 1;
  static AppOpenAds* instance;

  bool isTest = false;  // load the network's public test unit instead of ours
  std::string Orientation = "LandscapeLeft";
  std::string adUnitId = "appopen";
  bool isShowingAd = false;

  AppOpenAds();
  ~AppOpenAds() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadAppOpenAd();
  bool IsAdAvailable() override { return ad_ != nullptr; }
  void ShowAdIfAvailable() override;

  static void Describe(ClassBuilder<AppOpenAds>& c);

 private:
  void OnLoaded();
  void OnFailedToLoad(const AdError& error);
  void OnShown();
  void OnDismissed();
  void OnFailedToShow(const AdError& error);
  void Drop(std::unique_ptr<AppOpenAd>& ad);

  std::unique_ptr<AppOpenAd> loading_;
  std::unique_ptr<AppOpenAd> ad_;
};

}  // namespace ts
