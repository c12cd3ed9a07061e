// Every place that asks for an advert reaches the ad network: with every unit filling, the
// control (or the screen's start) puts an advert of the expected kind on show. And every
// full-screen one asks in the form its place calls for: an interstitial or a video with the
// two-argument handler raises the recent-advert flag, a video with the one-argument handler and
// the app-open advert leave it down.
#include <functional>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "frontend/LevelManager.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenu.h"
#include "frontend/SplashLoader.h"
#include "frontend/trainselection.h"
#include "gameplay/GameController.h"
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

// How a place asks for its full-screen advert.
enum class Form { Interstitial, TwoArgumentVideo, OneArgumentVideo, AppOpen };

bool RaisesRecentAdvert(Form form) {
  return form == Form::Interstitial || form == Form::TwoArgumentVideo;
}

AdKind KindOf(Form form) {
  if (form == Form::Interstitial) return AdKind::Interstitial;
  return form == Form::AppOpen ? AdKind::AppOpen : AdKind::Rewarded;
}

struct FullScreenPlacement {
  const char* scene;
  const char* what;
  std::function<void()> act;
  Form form;
};

TEST_F(PlacementTableTest, EveryFullScreenPlacementAsksInItsOwnHandlerForm) {
  const auto comeBack = [this] {
    engine_->SendPause(true);
    engine_->SendPause(false);
  };
  const auto level = [] { return GameController::inst; };
  const std::vector<FullScreenPlacement> table = {
      {"Splash", "tap to continue", [] { On<SplashLoader>("Splash")->TabToContinue(); },
       Form::Interstitial},
      {"Levelselection", "loading screen, 3 s in",
       [] { On<LevelSelection>("Canvas")->LevelSelect(0); }, Form::Interstitial},
      {"MainMenu", "tap on the menu's splash panel",
       [] { On<MainMenu>("Canvas")->TapToContinue(); }, Form::Interstitial},
      {"MainMenu", "exit button", [] { On<MainMenu>("Canvas")->ExitButton(); }, Form::Interstitial},
      {"MainMenu", "free cash", [] { On<MainMenu>("Canvas")->Rewardedvideo(); },
       Form::TwoArgumentVideo},
      {"MainMenu", "app-open scene binding", [] { On<MainMenu>("Canvas")->ShowAppOpeneAds(); },
       Form::AppOpen},
      {"MainMenu", "resume", comeBack, Form::AppOpen},
      {"Trainselection", "back", [] { On<trainselection>("Canvas")->BackBtnAd(); },
       Form::Interstitial},
      {"Trainselection", "train confirmed", [] { On<trainselection>("Canvas")->TrainNext(); },
       Form::Interstitial},
      {"Trainselection", "snow mode video",
       [] { On<trainselection>("Canvas")->Rewardedvideoindia(); }, Form::TwoArgumentVideo},
      {"Trainselection", "train video",
       [] { On<trainselection>("Canvas")->Rewardedvideovehicle(); }, Form::TwoArgumentVideo},
      {"Trainselection", "free cash", [] { On<trainselection>("Canvas")->Rewardedvideo(); },
       Form::TwoArgumentVideo},
      {"Trainselection", "resume", comeBack, Form::AppOpen},
      {"Levelselection", "back", [] { On<LevelSelection>("Canvas")->BackBtnAd(); },
       Form::Interstitial},
      {"Levelselection", "free cash", [] { On<LevelSelection>("Canvas")->Rewardedvideo(); },
       Form::TwoArgumentVideo},
      {"Levelselection", "level video",
       [] { On<LevelSelection>("Canvas")->LevelWtachVideo_Button(1); }, Form::OneArgumentVideo},
      {"Levelselection", "resume", comeBack, Form::AppOpen},
      {"gameplay", "resume", comeBack, Form::AppOpen},
      {"gameplay", "pause button", [level] { level()->Pause_Button(); }, Form::Interstitial},
      {"gameplay", "level failed", [level] { level()->Level_Fail(); }, Form::Interstitial},
      {"gameplay", "time over", [level] { level()->Time_Over(); }, Form::Interstitial},
      {"gameplay", "level complete", [level] { level()->Level_Comp(); }, Form::Interstitial},
      {"gameplay", "double reward", [level] { level()->TwoxBtn(); }, Form::TwoArgumentVideo},
  };
  for (const FullScreenPlacement& row : table) {
    SCOPED_TRACE(std::string(row.scene) + ": " + row.what);
    Start(row.scene, [] {
      FillEverything();
      Prefs::SetInt(keys::ModeNo, keys::kModeCity);
    });
    WaitForAdverts();
    WatchAdvert();  // an advert a screen asks for as it starts (the splash's) is out of the way
    Seconds(1.2);   // the app-open advert loads a second after the start
    SplashLoader::splashInter = false;  // the game has come from the splash long ago
    ASSERT_FALSE(AdService::recentAdvert()) << "no advert asked for before the place's own";
    const AdKind kind = KindOf(row.form);
    const int before = ShownOfKind(kind);
    row.act();
    for (int frame = 0; frame < 360 && ShownOfKind(kind) == before; ++frame) Frames(1);
    ASSERT_GT(ShownOfKind(kind), before) << "no advert of the expected kind";
    EXPECT_EQ(AdService::recentAdvert(), RaisesRecentAdvert(row.form));
  }
}

}  // namespace
}  // namespace ts
