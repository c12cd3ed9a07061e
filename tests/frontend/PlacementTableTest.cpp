// Every front-end place that asks for an advert reaches the ad network: with every unit filling,
// the control (or the screen's start) puts an advert of the expected kind on show.
#include <functional>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenu.h"
#include "frontend/SplashLoader.h"
#include "frontend/trainselection.h"
#include "state/StoredKeys.h"

namespace ts {
namespace {

using PlacementTableTest = FrontendFixture;

struct Placement {
  const char* scene;
  const char* what;
  std::function<void()> act;  // null: the screen's own start
  AdKind kind;
};

int ShownOfKind(AdKind kind) {
  int shown = 0;
  for (const std::string& unit : AdNetwork::settings().units.OfKind(kind))
    shown += AdNetwork::Shown(unit);
  return shown;
}

void FillEverything() {
  for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::Banner,
                      AdKind::MediumRectangle, AdKind::AppOpen})
    AdNetwork::SetKindFill(kind, true, false);
}

template <class T>
T* On(const std::string& path) {
  GameObject* object = GameObject::Find(path);
  return object ? object->GetComponent<T>() : nullptr;
}

TEST_F(PlacementTableTest, EveryPlacementReachesTheNetwork) {
  const std::vector<Placement> table = {
      {"Splash", "tap to continue", [] { On<SplashLoader>("Splash")->TabToContinue(); },
       AdKind::Interstitial},
      {"MainMenu", "menu start", nullptr, AdKind::Banner},
      {"MainMenu", "exit button", [] { On<MainMenu>("Canvas")->ExitButton(); },
       AdKind::Interstitial},
      {"MainMenu", "exit button's rectangle", [] { On<MainMenu>("Canvas")->ExitButton(); },
       AdKind::MediumRectangle},
      {"MainMenu", "settings", [] { On<MainMenu>("Canvas")->SettingBtn(); },
       AdKind::MediumRectangle},
      {"MainMenu", "free cash", [] { On<MainMenu>("Canvas")->Rewardedvideo(); }, AdKind::Rewarded},
      {"Trainselection", "screen start", nullptr, AdKind::Banner},
      {"Trainselection", "back", [] { On<trainselection>("Canvas")->BackBtnAd(); },
       AdKind::Interstitial},
      {"Trainselection", "locked snow mode",
       [] { On<trainselection>("Canvas")->ModeSelection(keys::kModeSnow); },
       AdKind::MediumRectangle},
      {"Trainselection", "snow mode video",
       [] { On<trainselection>("Canvas")->Rewardedvideoindia(); }, AdKind::Rewarded},
      {"Trainselection", "train video",
       [] { On<trainselection>("Canvas")->Rewardedvideovehicle(); }, AdKind::Rewarded},
      {"Trainselection", "free cash", [] { On<trainselection>("Canvas")->Rewardedvideo(); },
       AdKind::Rewarded},
      {"Levelselection", "screen start", nullptr, AdKind::Banner},
      {"Levelselection", "back", [] { On<LevelSelection>("Canvas")->BackBtnAd(); },
       AdKind::Interstitial},
      {"Levelselection", "free cash", [] { On<LevelSelection>("Canvas")->Rewardedvideo(); },
       AdKind::Rewarded},
      {"Levelselection", "level video",
       [] { On<LevelSelection>("Canvas")->LevelWtachVideo_Button(1); }, AdKind::Rewarded},
  };
  for (const Placement& row : table) {
    SCOPED_TRACE(std::string(row.scene) + ": " + row.what);
    Start(row.scene, FillEverything);
    WaitForAdverts();
    WatchAdvert();  // an advert a screen asks for as it starts (the splash's) is out of the way
    // A screen's start has asked already; a control has not yet.
    const int before = row.act ? ShownOfKind(row.kind) : 0;
    if (row.act) row.act();
    Seconds(1.5);
    EXPECT_GT(ShownOfKind(row.kind), before);
  }
}

}  // namespace
}  // namespace ts
