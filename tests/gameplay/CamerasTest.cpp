#include <cmath>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "gameplay/CamaraJugador.h"
#include "gameplay/CameraController.h"
#include "gameplay/ChaseCam.h"
#include "gameplay/GameController.h"
#include "gameplay/MapManager.h"
#include "gameplay/MouseOrbitImproved.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SmoothFollow1.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Joystick.h"

namespace ts {
namespace {

// One train with its views and start shots, a rig of four camera positions, a touch-orbit camera
// with a wall the test can move in, a joystick-steered orbit, a follow camera with three targets
// and the map view.
constexpr const char* kScene = R"json({"objects": [
  {"name": "Canvas", "components": [{"class": "GameController", "trainmanager": ["Train"],
     "raindrop": "Canvas/Drops"}],
   "children": [{"name": "Drops", "active": false}, {"name": "Hud"},
     {"name": "Stick", "components": [{"class": "RectTransform"}, {"class": "Joystick"}]}]},
  {"name": "Train", "components": [{"class": "TrainManager", "startCams": "Train/Shots"},
     {"class": "PlayerController", "maincam": "Train/Main", "Drivecam": "Train/Drive",
      "rotationcam": "Train/rotationcam", "drivercamrain": "CabRain"}],
   "children": [{"name": "Main", "active": false}, {"name": "Drive", "active": false},
     {"name": "rotationcam", "active": false, "components": [{"class": "MouseOrbitImproved"}]},
     {"name": "Shots", "children": [{"name": "S0", "active": false}, {"name": "S1", "active": false},
                                    {"name": "S2", "active": false}]}]},
  {"name": "CabRain", "active": false},
  {"name": "OrbitCentre", "tag": "tag", "transform": {"position": [0, 0, 0]}},
  {"name": "Rig", "components": [{"class": "CameraController", "smooth": "Rig/Chase",
     "My_camera": "Rig/Chase", "button": "Rig/TouchButton"}],
   "children": [{"name": "Holder", "children": [{"name": "Inner", "children": [{"name": "campos", "children": [
       {"name": "P0"}, {"name": "P1", "active": false}, {"name": "P2"}, {"name": "P3", "active": false}]}]}]},
     {"name": "Chase", "components": [{"class": "ChaseCam"}, {"class": "CamaraJugador", "enabled": false}]},
     {"name": "TouchButton", "active": false}]},
  {"name": "Map", "components": [{"class": "MapManager", "mapCamera": "Map/Camera", "mainCanvas": "Canvas/Hud"}],
   "children": [{"name": "Camera", "active": false}]}
]})json";

class CamerasTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    WriteScene("gameplay", kScene);
    Start("gameplay");
    Frames(1);
    controller_ = GameController::inst;
    player_ = Get<PlayerController>("Train");
    ASSERT_NE(controller_, nullptr);
    ASSERT_NE(player_, nullptr);
  }
  bool Active(const std::string& path) { return GameObject::Find(path) != nullptr; }
  // The views that are on, as letters: m(ain), d(rive), r(otation).
  std::string Views() {
    return std::string(Active("Train/Main") ? "m" : "") + (Active("Train/Drive") ? "d" : "") +
           (Active("Train/rotationcam") ? "r" : "");
  }

  GameController* controller_ = nullptr;
  PlayerController* player_ = nullptr;
};

TEST_F(CamerasTest, TheCutSceneShowsThreeShotsThenHandsOverToTheOutsideView) {
  GameObject::Find("Train/Main")->SetActive(false);
  controller_->CutSceneCams();
  // Sampled every 0.1 s of game time: which shot is on, and when the outside view takes over.
  std::vector<std::string> seen;
  std::string last;
  for (int i = 0; i < 50; ++i) {
    std::string now = Active("Train/Shots/S0")   ? "0"
                      : Active("Train/Shots/S1") ? "1"
                      : Active("Train/Shots/S2") ? "2"
                                                 : "-";
    if (Active("Train/Main")) now += "m";
    if (now != last) seen.push_back(now + "@" + std::to_string(i));
    last = now;
    Frames(1);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0@0", "1@15", "2@30", "-m@45"}));
  EXPECT_TRUE(GameObject::Find("Train")->FindChild("Shots/S2")->activeSelf());
}

TEST_F(CamerasTest, TheViewCycleDependsOnTheMemoryAskedAtEveryPress) {
  struct Case {
    int memory;
    std::vector<std::string> views;
  };
  const std::vector<Case> cases = {{3097, {"d", "r", "m", "d"}}, {3096, {"d", "m", "d", "m"}}};
  for (const Case& c : cases) {
    engine_->device().systemMemoryMB = c.memory;
    player_->cam = 0;
    std::vector<std::string> seen;
    for (size_t i = 0; i < c.views.size(); ++i) {
      controller_->ChangeCamera();
      seen.push_back(Views());
    }
    EXPECT_EQ(seen, c.views) << c.memory << " MB";
  }
  // Found by name when the orbit comes on, and centred on the "tag" object.
  engine_->device().systemMemoryMB = 3097;
  player_->cam = 1;
  controller_->ChangeCamera();
  EXPECT_EQ(Get<MouseOrbitImproved>("Train/rotationcam")->target, GameObject::Find("OrbitCentre"));
  player_->cam = 7;
  controller_->ChangeCamera();
  EXPECT_EQ(Views(), "r") << "an unknown view index changes nothing";
}

TEST_F(CamerasTest, RainDropsShowInTheCabOnlyWhileItRains) {
  controller_->ChangeCamera();
  EXPECT_FALSE(Active("Canvas/Drops")) << "dry weather leaves the overlay off";
  controller_->ChangeCamera();
  player_->drivercamrain->SetActive(true);
  controller_->ChangeCamera();
  controller_->ChangeCamera();
  EXPECT_TRUE(Active("Canvas/Drops"));
  controller_->ChangeCamera();
  EXPECT_FALSE(Active("Canvas/Drops"));
}

TEST_F(CamerasTest, CamBtnClickStepsThroughThePositionsOfTheRig) {
  auto* rig = Get<CameraController>("Rig");
  auto* chase = Get<ChaseCam>("Rig/Chase");
  rig->SetDefaultCam(GameObject::Find("Rig"));
  ASSERT_EQ(rig->camAngle, 4);
  EXPECT_EQ(chase->MoveTo, GameObject::Find("Rig/Holder/Inner/campos/P0"));
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    rig->CamBtnClick();
    seen.push_back(std::to_string(rig->camnum) + (chase->enabled() ? " chase" : " touch") +
                   (Active("Rig/TouchButton") ? " button" : "") +
                   (Active("Rig/Chase") ? "" : " fixed"));
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"1 chase fixed", "2 chase", "3 touch button", "0 chase"}));
  EXPECT_EQ(chase->MoveTo, GameObject::Find("Rig/Holder/Inner/campos/P0"));
}

TEST_F(CamerasTest, ARigWithOnePositionStaysAtIt) {
  auto* rig = Get<CameraController>("Rig");
  rig->campositions = GameObject::Find("Rig/Holder/Inner/campos/P0");
  rig->camAngle = 1;
  rig->CamBtnClick();
  rig->CamBtnClick();
  EXPECT_EQ(rig->camnum, 0);
}

TEST_F(CamerasTest, ChaseCamSmoothsCriticallyDampedAndStopsOnItsTarget) {
  auto* chase = Get<ChaseCam>("Rig/Chase");
  GameObject* marker = GameObject::Find("Rig/Holder/Inner/campos/P2");
  chase->MoveTo = marker;
  chase->RollTo = nullptr;
  chase->LookAt = nullptr;
  marker->transform()->SetPosition({0, 0, 10});
  Frames(1);
  // The normal step puts the camera on the marker, so the late step has nothing left to do.
  EXPECT_EQ(GameObject::Find("Rig/Chase")->transform()->position(), glm::vec3(0, 0, 10));
  EXPECT_EQ(chase->mVelocity, glm::vec3(0.0f));
}

// The outside view of a train in a tunnel: it looks from 8 m left of the train at a point ahead of
// the cab, so the inner face of the left wall (x = -3.3) stands across its line of sight.
class ChaseInTunnelTest : public CamerasTest {
 protected:
  void SetUp() override {
    CamerasTest::SetUp();
    chase_ = Get<ChaseCam>("Rig/Chase");
    chase_->LookAt = Create("Look", kLook);
    chase_->MoveTo = Create("Marker", kMarker);
    chase_->RollTo = nullptr;
  }
  GameObject* Create(const char* name, glm::vec3 at, GameObject* parent = nullptr) {
    GameObject* o = engine_->scenes().loadedScenes().front()->CreateObject(name, parent);
    o->transform()->SetPosition(at);
    return o;
  }
  GameObject* Solid(const char* name, glm::vec3 at, glm::vec3 size, GameObject* parent = nullptr) {
    GameObject* solid = Create(name, at, parent);
    solid->AddComponent<BoxCollider>()->SetSize(size);
    return solid;
  }
  GameObject* Wall(GameObject* parent = nullptr) {
    return Solid("WallL", {-3.6f, 4.75f, 0}, {0.6f, 9.5f, 100}, parent);
  }
  // The rock beside the bore, from its inner face out past the camera's marker.
  GameObject* Rock() { return Solid("MassL", {-18.3f, 9, 0}, {30, 18, 100}); }
  glm::vec3 Camera() { return GameObject::Find("Rig/Chase")->transform()->position(); }
  const glm::vec3 kLook{0, 3, 14};
  const glm::vec3 kMarker{-8, 7, -20};
  ChaseCam* chase_ = nullptr;
};

TEST_F(ChaseInTunnelTest, TheCameraStaysOnItsMarkerWithNothingInTheWay) {
  Frames(2, 0.02f);
  EXPECT_EQ(Camera(), kMarker);
  EXPECT_TRUE(std::isinf(chase_->mReach));
}

TEST_F(ChaseInTunnelTest, RockAroundTheCameraPutsItInFrontOfTheRockAtOnce) {
  Rock();
  Frames(1, 0.02f);
  // On the line from the look-at point to the marker, kClearance off the rock's inner face.
  const float x = -3.3f + ChaseCam::kClearance;
  const glm::vec3 expected = kLook + (kMarker - kLook) * (x / kMarker.x);
  const glm::vec3 at = Camera();
  EXPECT_NEAR(at.x, expected.x, 1e-3);
  EXPECT_NEAR(at.y, expected.y, 1e-3);
  EXPECT_NEAR(at.z, expected.z, 1e-3);
}

TEST_F(ChaseInTunnelTest, AWallInTheWayWithTheCameraOutsideItEasesTheCameraIn) {
  Wall();
  Frames(1, 0.02f);
  const float arm = glm::length(kMarker - kLook);
  const float free = arm * (-3.3f + ChaseCam::kClearance) / kMarker.x;
  // 0.02 s at four times the pace of a 0.5 s chase: 16% of the way in.
  EXPECT_NEAR(chase_->mReach, arm + (free - arm) * 0.16f, 1e-3);
  Frames(100, 0.02f);
  EXPECT_NEAR(chase_->mReach, free, 1e-3);
  EXPECT_NEAR(Camera().x, -3.3f + ChaseCam::kClearance, 1e-3);
}

TEST_F(ChaseInTunnelTest, OnlyStandingSceneryPullsTheCameraIn) {
  struct Case {
    const char* what;
    void (*make)(GameObject* wall);
  };
  const std::vector<Case> cases = {
      {"a trigger volume", [](GameObject* w) { w->GetComponent<BoxCollider>()->isTrigger = true; }},
      {"a moving body", [](GameObject* w) { w->AddComponent<Rigidbody>()->isKinematic = true; }},
  };
  for (const Case& c : cases) {
    GameObject* wall = Wall();
    c.make(wall);
    Frames(1, 0.02f);
    EXPECT_EQ(Camera(), kMarker) << c.what;
    GameObject::Destroy(wall);
    Frames(1, 0.02f);
  }
  // Part of what the camera rides on, as the train's own cars are.
  Wall(GameObject::Find("Rig"));
  Frames(1, 0.02f);
  EXPECT_EQ(Camera(), kMarker) << "the camera's own train";
}

TEST_F(ChaseInTunnelTest, TheTrainsOwnCarsInFrontOfTheWallDoNotHideIt) {
  GameObject* car = Create("Car", {-1, 4, 0}, GameObject::Find("Rig"));
  car->AddComponent<BoxCollider>()->SetSize({3, 4, 40});
  Rock();
  Frames(1, 0.02f);
  EXPECT_NEAR(Camera().x, -3.3f + ChaseCam::kClearance, 1e-3);
}

TEST_F(ChaseInTunnelTest, OutOfTheTunnelTheCameraEasesBackToItsMarker) {
  GameObject* wall = Rock();
  Frames(1, 0.02f);
  const float arm = glm::length(kMarker - kLook);
  const float pulled = chase_->mReach;
  ASSERT_LT(pulled, arm);
  wall->SetActive(false);
  Frames(1, 0.02f);
  // 0.02 s of a 0.5 s chase: 4% of the way out per frame, no jump.
  EXPECT_NEAR(chase_->mReach, pulled + (arm - pulled) * 0.04f, 1e-3);
  Frames(200, 0.02f);
  EXPECT_EQ(Camera(), kMarker);
  EXPECT_TRUE(std::isinf(chase_->mReach));
}

// A camera looking at the origin from behind with no wall, then a wall half-way, then none.
class TouchOrbitTest : public CamerasTest {
 protected:
  void SetUp() override {
    CamerasTest::SetUp();
    camera_ = Get<CamaraJugador>("Rig/Chase");
    Get<ChaseCam>("Rig/Chase")->SetEnabled(false);
    camera_->SetEnabled(true);
    GameObject::Find("OrbitCentre")->SetTag("default");
    Frames(1);
  }
  CamaraJugador* camera_ = nullptr;
};

TEST_F(TouchOrbitTest, PitchAndDistanceStayInTheirRanges) {
  struct Case {
    float pitch, distance, wantPitch, wantDistance;
  };
  const std::vector<Case> cases = {
      {-40, 0.2f, -15, 1}, {100, 40, 25, 15}, {-700, 3, -15, 3}, {370, 3, 10, 3}, {5, 7, 5, 7}};
  for (const Case& c : cases) {
    camera_->y = c.pitch;
    camera_->desireDistance = c.distance;
    Frames(1);
    EXPECT_FLOAT_EQ(camera_->y, c.wantPitch) << c.pitch;
    EXPECT_FLOAT_EQ(camera_->desireDistance, c.wantDistance) << c.distance;
  }
}

TEST_F(TouchOrbitTest, AWallPullsTheCameraInAtOnceAndItEasesBackOut) {
  camera_->y = 0;
  camera_->x = 0;
  camera_->desireDistance = 10;
  camera_->currentDistance = 10;
  Frames(1, 0.02f);
  ASSERT_NEAR(camera_->currentDistance, 10, 1e-4);
  GameObject* wall = engine_->scenes().loadedScenes().front()->CreateObject("Wall");
  wall->transform()->SetPosition({0, 1, -4});
  wall->AddComponent<BoxCollider>()->SetSize({10, 10, 1});
  Frames(1, 0.02f);
  // The line runs from 1 m above the target down to the wanted place 10 m behind it, so it meets
  // the wall's face 3.5 m back and 0.35 m lower.
  const float hit = std::sqrt(3.5f * 3.5f + 0.35f * 0.35f);
  EXPECT_NEAR(camera_->currentDistance, hit, 1e-3) << "in front of the wall in one frame";
  wall->SetActive(false);
  Frames(1, 0.02f);
  // Out by 20 x 0.02 of the way per frame.
  EXPECT_NEAR(camera_->currentDistance, hit + (10 - hit) * 0.4f, 1e-3);
}

TEST_F(CamerasTest, FullJoystickTurnsTheOrbitTwelveDegreesPerFrameAt60Fps) {
  player_->rotationcam->SetActive(true);
  auto* orbit = Get<MouseOrbitImproved>("Train/rotationcam");
  orbit->RotationTarget();
  Frames(1);
  const float start = orbit->x;
  Get<Joystick>("Canvas/Stick")->SetAxes(1, -1);
  Frames(3, 1.0f / 60.0f);
  EXPECT_NEAR(orbit->x - start, 36, 1e-3);
  Frames(50);
  EXPECT_FLOAT_EQ(orbit->y, 80) << "pitch stops at its upper limit";
  const glm::vec3 offset = GameObject::Find("Train/rotationcam")->transform()->position();
  EXPECT_NEAR(glm::length(offset), orbit->distance, 1e-3);
}

// The orbit view 24 m straight behind its centre, with rock from 5 m out to past the camera: it
// stands in front of the rock at once, and eases back out to its radius once the rock is gone.
TEST_F(CamerasTest, TheOrbitKeepsInFrontOfRockAndEasesBackOutWhenClear) {
  player_->rotationcam->SetActive(true);
  auto* orbit = Get<MouseOrbitImproved>("Train/rotationcam");
  orbit->RotationTarget();
  orbit->distance = 24;
  Frames(1, 0.02f);
  const Transform* camera = GameObject::Find("Train/rotationcam")->transform();
  ASSERT_NEAR(camera->position().z, -24, 1e-3);
  GameObject* rock = engine_->scenes().loadedScenes().front()->CreateObject("Rock");
  rock->transform()->SetPosition({0, 0, -15});
  rock->AddComponent<BoxCollider>()->SetSize({20, 20, 20});
  Frames(1, 0.02f);
  EXPECT_NEAR(camera->position().z, -5 + SightLine::kClearance, 1e-3);
  EXPECT_NEAR(orbit->mReach, 5 - SightLine::kClearance, 1e-3);
  GameObject::Destroy(rock);
  Frames(1, 0.02f);
  EXPECT_GT(camera->position().z, -24 + 1) << "it eases out rather than jumps";
  Frames(200, 0.02f);
  EXPECT_NEAR(camera->position().z, -24, 1e-3);
  EXPECT_TRUE(std::isinf(orbit->mReach));
}

TEST_F(CamerasTest, SmoothFollowCyclesItsTargetsOnTheNextFrame) {
  GameObject* follower = engine_->scenes().loadedScenes().front()->CreateObject("Follower");
  auto* follow = follower->AddComponent<SmoothFollow1>();
  follow->cameraSwitchView = {GameObject::Find("Rig"), GameObject::Find("Map"),
                              GameObject::Find("OrbitCentre")};
  follow->target = follow->cameraSwitchView[0];
  Frames(1);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    follow->CamBtn();
    EXPECT_EQ(follow->Switch, i == 0 ? 0 : seen.back()) << "only on the next frame";
    Frames(1);
    seen.push_back(follow->Switch);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(follow->target, follow->cameraSwitchView[1]);
}

TEST_F(CamerasTest, TheMapFreezesTimedGameplayAndClosingItAlwaysResumes) {
  auto* map = Get<MapManager>("Map");
  controller_->CutSceneCams();
  map->zoom();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Active("Map/Camera"));
  EXPECT_FALSE(Active("Canvas/Hud"));
  Frames(30);
  EXPECT_TRUE(Active("Train/Shots/S0")) << "the cut-scene waits";
  map->Cancle();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(Active("Canvas/Hud"));
  // Paused before: closing the map still lets the game run.
  Time::SetTimeScale(0);
  map->zoom();
  map->Cancle();
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace ts

namespace ts {
namespace {

// A camera that rides the snow: the copy comes with the view in the snow environment on a
// high-memory device, once, however often the player returns to the view.
class SnowOnCameraTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    std::filesystem::create_directories(data_.path() / "resources");
    std::ofstream(data_.path() / "resources" / "Flakes.json") << R"({"name": "Flakes"})";
    WriteScene("Views", R"({"objects": [
      {"name": "Cam", "active": false, "components": [{"class": "onenableCam", "snow": "Flakes"}]}]})");
  }

  // Starts the scene, then shows and hides the camera three times.
  int CopiesAfterThreeVisits(int mode, int memoryMB) {
    Prefs::SetInt("ModeNo", mode);
    Start("Views");
    engine_->device().systemMemoryMB = memoryMB;
    GameObject* cam = engine_->scenes().activeScene()->FindPath("Cam");
    for (int visit = 0; visit < 3; ++visit) {
      cam->SetActive(true);
      Frames(1);
      cam->SetActive(false);
    }
    return cam->childCount();
  }
};

TEST_F(SnowOnCameraTest, OneCopyInTheSnowOnAHighMemoryDeviceAndNoneOtherwise) {
  struct Case {
    int mode;
    int memoryMB;
    int copies;
  };
  for (const Case& c : {Case{2, 3097, 1}, Case{2, 3096, 0}, Case{1, 8000, 0}, Case{3, 8000, 0}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.memoryMB) + " MB");
    EXPECT_EQ(CopiesAfterThreeVisits(c.mode, c.memoryMB), c.copies);
  }
}

}  // namespace
}  // namespace ts
