// The house advert: one of our own promotion pictures over the whole screen, opening the store
// page of the title it shows. The game stands still behind it; its close control appears after
// 3 s of real time and stays shown for every later opening.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Image;

class CustomAdsController : public Component {
 public:
  static constexpr double kCloseDelay = 3;
  static CustomAdsController* instance;

  GameObject* CustomAdsPanel = nullptr;
  GameObject* CrossBtn = nullptr;
  Image* BannerAdImage = nullptr;
  std::vector<std::string> AdSprites;  // the pictures, drawn by the game from their names
  std::vector<std::string> AdsUrl;     // configured link names, one per picture at the same index
  int rand = 0;

  void OnEnable() override;
  void OnDestroy() override;

  void ShowCustomAds();
  void Cross();
  void OpenUrl();

  static void Describe(ClassBuilder<CustomAdsController>& c);

 private:
  Sequence ShowCloseControl();
  void Close();
};

}  // namespace ts
