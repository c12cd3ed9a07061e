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
  RegisterEngineComponents();
  Registry& registry = Registry::Global();
  registry.Register<Constants>("Constants");
  registry.Register<MDJunctionControl>("MDJunctionControl");
  registry.Register<EnvironmentLighting>("EnvironmentLighting");
  registry.Register<LevelManager>("LevelManager");
  registry.Register<GameCompleteScript>("GameCompleteScript");
  registry.Register<GameController>("GameController");
  registry.Register<JunctionController>("JunctionController");
  registry.Register<PlayerController>("PlayerController");
  registry.Register<FailCause>("FailCause");
  registry.Register<FailReason>("FailReason");
  registry.Register<LevelObjective>("LevelObjective");
  registry.Register<LevelStars>("LevelStars");
  registry.Register<LeverHints>("LeverHints");
  registry.Register<SoundManager>("SoundManager");
  registry.Register<Timemanager>("Timemanager");
  registry.Register<TrainCarManager>("TrainCarManager");
  registry.Register<TrainManager>("TrainManager");
  registry.Register<TrainSoundController>("TrainSoundController");
  registry.Register<TrainSpecs>("TrainSpecs");
  registry.Register<TrainWorking>("TrainWorking");
  registry.Register<PassengerController>("PassengerController");
  registry.Register<PassengerCounter>("PassengerCounter");
  registry.Register<PassengerDropMovement>("PassengerDropMovement");
  registry.Register<characterMovement>("characterMovement");
  registry.Register<passangerHan>("passangerHan");
  registry.Register<TrafficControler>("TrafficControler");
  registry.Register<EngineDemo>("EngineDemo");
  registry.Register<DemoListener>("DemoListener");
  registry.Register<ChowkSignalManager>("ChowkSignalManager");
  registry.Register<CrossingLights>("CrossingLights");
  registry.Register<checkSignalForPlayer>("checkSignalForPlayer");
  registry.Register<DetectPlayerAhead>("DetectPlayerAhead");
  registry.Register<checkSignals>("checkSignals");
  registry.Register<EnemyCars>("EnemyCars");
  registry.Register<WayPointHandler>("WayPointHandler");
  registry.Register<waypointactive>("waypointactive");
  registry.Register<FPSDisplay>("FPSDisplay");
  registry.Register<GizmosWayPointShower>("GizmosWayPointShower");
  registry.Register<ParkingAnimScript>("ParkingAnimScript");
  registry.Register<RotateCoin>("RotateCoin");
  registry.Register<rotateTyres>("rotateTyres");
  registry.Register<rotation>("rotation");
  registry.Register<WalkCycle>("WalkCycle");
  registry.Register<WidgetDemo>("WidgetDemo");
  registry.Register<CamaraJugador>("CamaraJugador");
  registry.Register<CameraController>("CameraController");
  registry.Register<ChaseCam>("ChaseCam");
  registry.Register<CabScreenRain>("CabScreenRain");
  registry.Register<TransmissionLever>("TransmissionLever");
  registry.Register<TiltLever>("TiltLever");
  registry.Register<PhotoButton>("PhotoButton");
  registry.Register<LevelWiseRamcheck>("LevelWiseRamcheck");
  registry.Register<MapManager>("MapManager");
  registry.Register<MouseOrbitImproved>("MouseOrbitImproved");
  registry.Register<SmoothFollow1>("SmoothFollow1");
  registry.Register<SpeedoMeterWorking>("SpeedoMeterWorking");
  registry.Register<Touchbutton>("Touchbutton");
  registry.Register<onenableCam>("onenableCam");
  registry.Register<AdShowInterstitial>("AdShowInterstitial");
  registry.Register<SideBannerAds>("SideBannerAds");
  registry.Register<InitializePlaymakerAds>("InitializePlaymakerAds");
  registry.Register<CustomAdsController>("CustomAdsController");
  registry.Register<adsLink>("adsLink");
  registry.Register<SplashLoader>("SplashLoader");
  registry.Register<SceneLoader>("SceneLoader");
  registry.Register<LoadingBar>("LoadingBar");
  registry.Register<LoadingBar1>("LoadingBar1");
  registry.Register<TextTyping>("TextTyping");
  registry.Register<MainMenu>("MainMenu");
  registry.Register<SoundManagerMM>("SoundManagerMM");
  registry.Register<trainselection>("trainselection");
  registry.Register<LevelSelection>("LevelSelection");
  registry.Register<LevelRecords>("LevelRecords");
  registry.Register<ModeLock>("ModeLock");
  registry.Register<PurchaseBurst>("PurchaseBurst");
  registry.Register<GameSettings>("GameSettings");
  registry.Register<JourneyLog>("JourneyLog");
  registry.Register<AdNetworkAdapter>("AdNetworkAdapter");
  registry.Register<AppOpenAds>("AppOpenAds");
}

void CreateAdComponents() {
  // The splash variants of the interstitial units serve while the game is coming from the splash.
  AdNetworkAdapter::splashFlag = [] { return SplashLoader::splashInter; };
  // The resource ends with the component that starts the service, once the rest is in place.
  if (GameObject* ads = Resources::Instantiate("AdNetwork")) GameObject::DontDestroyOnLoad(ads);
}

}  // namespace ts
