/*
 * Fills the global component registry with the engine's classes and the game's own, and puts the
 * ad object into the running game. These are two separate start-up steps: the first deals only
 * with classes, the second creates an object and needs a running engine. The long run of includes
 * serves the first step, because a class has to be declared here before the list can name it. The
 * second step also joins the ad adapter to the splash loader, through a small function that
 * carries the loader's flag across.
 */
#include "app/Components.h"

#include "ads/AdNetworkAdapter.h"
#include "ads/AdShowInterstitial.h"
#include "ads/AppOpenAds.h"
#include "ads/CustomAdsController.h"
#include "ads/InitializePlaymakerAds.h"
#include "ads/SideBannerAds.h"
#include "ads/adsLink.h"
#include "devtools/DemoListener.h"
#include "devtools/EngineDemo.h"
#include "devtools/FPSDisplay.h"
#include "devtools/GizmosWayPointShower.h"
#include "devtools/WidgetDemo.h"
#include "frontend/GameSettings.h"
#include "frontend/JourneyLog.h"
#include "frontend/LevelManager.h"
#include "frontend/LevelRecords.h"
#include "frontend/LevelSelection.h"
#include "frontend/LoadingBar.h"
#include "frontend/LoadingBar1.h"
#include "frontend/MainMenu.h"
#include "frontend/ModeLock.h"
#include "frontend/PurchaseBurst.h"
#include "frontend/SceneLoader.h"
#include "frontend/SoundManagerMM.h"
#include "frontend/SplashLoader.h"
#include "frontend/TextTyping.h"
#include "frontend/trainselection.h"
#include "gameplay/CabScreenRain.h"
#include "gameplay/CamaraJugador.h"
#include "gameplay/CameraController.h"
#include "gameplay/ChaseCam.h"
#include "gameplay/EnvironmentLighting.h"
#include "gameplay/FailCause.h"
#include "gameplay/FailReason.h"
#include "gameplay/GameCompleteScript.h"
#include "gameplay/GameController.h"
#include "gameplay/JunctionController.h"
#include "gameplay/LevelObjective.h"
#include "gameplay/LevelStars.h"
#include "gameplay/LevelWiseRamcheck.h"
#include "gameplay/LeverHints.h"
#include "gameplay/MDJunctionControl.h"
#include "gameplay/MapManager.h"
#include "gameplay/MouseOrbitImproved.h"
#include "gameplay/PhotoButton.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SmoothFollow1.h"
#include "gameplay/SoundManager.h"
#include "gameplay/SpeedoMeterWorking.h"
#include "gameplay/TiltLever.h"
#include "gameplay/Timemanager.h"
#include "gameplay/Touchbutton.h"
#include "gameplay/TrainCarManager.h"
#include "gameplay/TrainManager.h"
#include "gameplay/TrainSoundController.h"
#include "gameplay/TrainSpecs.h"
#include "gameplay/TrainWorking.h"
#include "gameplay/TransmissionLever.h"
#include "gameplay/onenableCam.h"
#include "passengers/ParkingAnimScript.h"
#include "passengers/PassengerController.h"
#include "passengers/PassengerCounter.h"
#include "passengers/PassengerDropMovement.h"
#include "passengers/RotateCoin.h"
#include "passengers/WalkCycle.h"
#include "passengers/characterMovement.h"
#include "passengers/passangerHan.h"
#include "passengers/rotateTyres.h"
#include "passengers/rotation.h"
#include "platform/EngineComponents.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "state/Constants.h"
#include "traffic/ChowkSignalManager.h"
#include "traffic/CrossingLights.h"
#include "traffic/DetectPlayerAhead.h"
#include "traffic/EnemyCars.h"
#include "traffic/TrafficControler.h"
#include "traffic/WayPointHandler.h"
#include "traffic/checkSignalForPlayer.h"
#include "traffic/checkSignals.h"
#include "traffic/waypointactive.h"

namespace ts {

void RegisterAllComponents() {
  // The engine's classes go in through their own function, so the list below holds only classes
  // named by this program's own folders.
  RegisterEngineComponents();
  // Held by reference on purpose: a copy would take the registrations and lose them when this
  // function returns, leaving the global registry without the game's classes.
  Registry& registry = Registry::Global();
  // A new component class needs two edits here: its header among the includes and its name in this
  // list. Names are case-sensitive and must match the class exactly, odd spellings included, and
  // near twins such as LoadingBar and LoadingBar1 are separate entries.
  TS_REGISTER(registry, Constants, MDJunctionControl, EnvironmentLighting, LevelManager,
              GameCompleteScript, GameController, JunctionController, PlayerController, FailCause,
              FailReason, LevelObjective, LevelStars, LeverHints, SoundManager, Timemanager,
              TrainCarManager, TrainManager, TrainSoundController, TrainSpecs, TrainWorking,
              PassengerController, PassengerCounter, PassengerDropMovement, characterMovement,
              passangerHan, TrafficControler, EngineDemo, DemoListener, ChowkSignalManager,
              CrossingLights, checkSignalForPlayer, DetectPlayerAhead, checkSignals, EnemyCars,
              WayPointHandler, waypointactive, FPSDisplay, GizmosWayPointShower, ParkingAnimScript,
              RotateCoin, rotateTyres, rotation, WalkCycle, WidgetDemo, CamaraJugador,
              CameraController, ChaseCam, CabScreenRain, TransmissionLever, TiltLever, PhotoButton,
              LevelWiseRamcheck, MapManager, MouseOrbitImproved, SmoothFollow1, SpeedoMeterWorking,
              Touchbutton, onenableCam, AdShowInterstitial, SideBannerAds, InitializePlaymakerAds,
              CustomAdsController, adsLink, SplashLoader, SceneLoader, LoadingBar, LoadingBar1,
              TextTyping, MainMenu, SoundManagerMM, trainselection, LevelSelection, LevelRecords,
              ModeLock, PurchaseBurst, GameSettings, JourneyLog, AdNetworkAdapter, AppOpenAds);
}

// The flag function is set before the object is created, so components that wake during creation
// already find it in place. It reads splashInter each time it is called instead of storing today's
// value: if the flag is false now and true later, a later call returns true. When the resource
// yields no object, the null check skips the keep-alive step and the function returns normally,
// with the flag function still set. Call this once per run, since each call instantiates the
// resource again.
void CreateAdComponents() {
  // The splash variants of the interstitial units serve while the game is coming from the splash.
  AdNetworkAdapter::splashFlag = [] { return SplashLoader::splashInter; };
  // The resource ends with the component that starts the service, once the rest is in place.
  if (GameObject* ads = Resources::Instantiate("AdNetwork")) GameObject::DontDestroyOnLoad(ads);
}

}  // namespace ts
