#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "gameplay/GameController.h"
#include "gameplay/PlayerController.h"
#include "passengers/PassengerController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/motion/WaypointMover.h"
#include "platform/motion/WaypointPath.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Slider.h"

namespace ts {
namespace {

// A train whose body the test moves by hand through the track's volumes: a warning at 30 m, the
// junction zone from 50 to 60 m, two rain volumes, the first station at 100 m with three waiting
// passengers (the third not taking part), the second station's volume (off) and an "over" volume.
constexpr const char* kTrack =
    R"json({"objects": [{"name": "Sun", "components": [{"class": "Light"}]}, {"name": "Rain", "active": false}, {"name": "RainOrbit", "active": false}, {"name": "RainSound", "components": [{"class": "AudioSource", "enabled": false}]}, {"name": "Canvas", "components": [{"class": "GameController", "timeSec": [100], "level_com_pennel": "Canvas/Complete", "game_fail_pennel": "Canvas/Fail"}], "children": [{"name": "Complete", "active": false}, {"name": "Fail", "active": false}, {"name": "Warning", "active": false}, {"name": "JunctionZone", "active": false}, {"name": "Controls"}, {"name": "OpenDoors", "active": false}, {"name": "CloseDoors", "active": false}, {"name": "Drops", "active": false}]}, {"name": "Train", "tag": "Players", "components": [{"class": "PlayerController", "door": "Train/Doors", "parking1": ["Station/Park1"], "parking2": ["Park2"], "path": ["Train/Path0", "Train/Path1", "Train/Path2"], "aboveImg": "Canvas/JunctionZone", "maincam": "Train/Main", "passangercam": "Train/Passenger", "Drivecam": "Train/Drive", "rotationcam": "Train/Orbit", "maincontrol": "Canvas/Controls", "dooropenbtn": "Canvas/OpenDoors", "doorclosebtn": "Canvas/CloseDoors", "firstWarning": "Canvas/Warning", "rain": "Rain", "directionL": "Sun", "drivercamrain": "Canvas/Drops", "rotaioncamrain": "RainOrbit", "rains": "RainSound"}, {"class": "Rigidbody"}], "children": [{"name": "Body", "tag": "Player", "components": [{"class": "BoxCollider", "size": [3, 4, 10], "center": [0, 2, 0]}]}, {"name": "Doors", "components": [{"class": "Animator"}]}, {"name": "Main"}, {"name": "Passenger", "active": false}, {"name": "Drive", "active": false}, {"name": "Orbit", "active": false}, {"name": "Path0", "components": [{"class": "WaypointPath"}], "children": [{"name": "Edge", "transform": {"position": [3, 0, 100]}}, {"name": "Door", "transform": {"position": [1, 0, 100]}}, {"name": "Seat", "transform": {"position": [0, 0, 98]}}]}, {"name": "Path1", "components": [{"class": "WaypointPath"}], "children": [{"name": "Edge", "transform": {"position": [3, 0, 102]}}, {"name": "Door", "transform": {"position": [1, 0, 100]}}, {"name": "Seat", "transform": {"position": [0, 0, 100]}}]}, {"name": "Path2", "components": [{"class": "WaypointPath"}], "children": [{"name": "Edge", "transform": {"position": [3, 0, 104]}}, {"name": "Door", "transform": {"position": [1, 0, 100]}}, {"name": "Seat", "transform": {"position": [0, 0, 102]}}]}]}, {"name": "Warn", "tag": "warn1", "transform": {"position": [0, 0, 30]}, "components": [{"class": "BoxCollider", "isTrigger": true, "size": [6, 6, 4], "center": [0, 3, 0]}]}, {"name": "Off", "tag": "junctionoff", "transform": {"position": [0, 0, 50]}, "components": [{"class": "BoxCollider", "isTrigger": true, "size": [6, 6, 4], "center": [0, 3, 0]}]}, {"name": "On", "tag": "junctionon", "transform": {"position": [0, 0, 60]}, "components": [{"class": "BoxCollider", "isTrigger": true, "size": [6, 6, 4], "center": [0, 3, 0]}]}, {"name": "RainA", "tag": "rain", "transform": {"position": [0, 0, 70]}, "components": [{"class": "BoxCollider", "isTrigger": true, "size": [6, 6, 4], "center": [0, 3, 0]}]}, {"name": "RainB", "tag": "rain", "transform": {"position": [0, 0, 80]}, "components": [{"class": "BoxCollider", "isTrigger": true, "size": [6, 6, 4], "center": [0, 3, 0]}]}, {"name": "Station", "children": [{"name": "Park1", "tag": "park", "transform": {"position": [0, 0, 100]}, "components": [{"class": "BoxCollider", "isTrigger": true, "size": [6, 6, 4], "center": [0, 3, 0]}, {"class": "passangerHan", "passengers": ["Station/Waiting/P0", "Station/Waiting/P1", "Station/Waiting/P2"]}]}, {"name": "Waiting", "children": [{"name": "P0", "transform": {"position": [6, 0, 100]}, "components": [{"class": "WaypointMover", "speed": 4, "events": [{"index": 2, "calls": [{"op": "SitNow", "target": "Station/Waiting/P0"}]}, {"index": 0, "calls": [{"op": "StopAndTurnArround", "target": "Station/Waiting/P0"}]}]}, {"class": "Animator"}, {"class": "PassengerController", "ActiveNow": true}]}, {"name": "P1", "transform": {"position": [6, 0, 102]}, "components": [{"class": "WaypointMover", "speed": 4, "events": [{"index": 2, "calls": [{"op": "SitNow", "target": "Station/Waiting/P1"}]}, {"index": 0, "calls": [{"op": "StopAndTurnArround", "target": "Station/Waiting/P1"}]}]}, {"class": "Animator"}, {"class": "PassengerController", "ActiveNow": true}]}, {"name": "P2", "transform": {"position": [6, 0, 104]}, "components": [{"class": "WaypointMover", "speed": 4, "events": [{"index": 2, "calls": [{"op": "SitNow", "target": "Station/Waiting/P2"}]}, {"index": 0, "calls": [{"op": "StopAndTurnArround", "target": "Station/Waiting/P2"}]}]}, {"class": "Animator"}, {"class": "PassengerController", "ActiveNow": false}]}]}]}, {"name": "Park2", "tag": "park", "transform": {"position": [0, 0, 150]}, "components": [{"class": "BoxCollider", "isTrigger": true, "size": [6, 6, 4], "center": [0, 3, 0]}], "active": false}, {"name": "Over", "tag": "over", "transform": {"position": [0, 0, 200]}, "components": [{"class": "BoxCollider", "isTrigger": true, "size": [6, 6, 4], "center": [0, 3, 0]}]}]})json";

class PlayerControllerTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    WriteScene("gameplay", kTrack);
    Start("gameplay");
    Frames(1);
    player_ = PlayerController::instance;
    ASSERT_NE(player_, nullptr);
    body_ = GameObject::Find("Train/Body");
    for (int k = 0; k < 3; ++k)
      passengers_.push_back(GameObject::Find("Station/Waiting/P" + std::to_string(k)));
  }
  // Moves the train's body to `z` and lets one frame (five fixed steps) pass.
  void DriveTo(float z) {
    body_->transform()->SetPosition({0, 0, z});
    Frames(1);
  }
  bool Active(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    return o != nullptr;
  }
  Animator* DoorAnimator() { return Get<Animator>("Train/Doors"); }
  // Found once: a seated passenger moves into the train and its path changes.
  GameObject* Passenger(int k) { return passengers_[k]; }

  PlayerController* player_ = nullptr;
  std::vector<GameObject*> passengers_;
  GameObject* body_ = nullptr;
};

TEST_F(PlayerControllerTest, AWarningIsShownOnlyTheFirstTimeItsVolumeIsPassed) {
  DriveTo(30);
  EXPECT_TRUE(Active("Canvas/Warning"));
  EXPECT_FALSE(Active("Warn")) << "the volume goes away";
  Frames(25);  // 2.5 s: hidden again after 2 s
  EXPECT_FALSE(Active("Canvas/Warning"));
  DriveTo(0);
  DriveTo(30);
  EXPECT_FALSE(Active("Canvas/Warning"));
}

TEST_F(PlayerControllerTest, JunctionZoneImageShowsBetweenItsTwoVolumes) {
  DriveTo(50);
  EXPECT_TRUE(Active("Canvas/JunctionZone"));
  DriveTo(60);
  EXPECT_FALSE(Active("Canvas/JunctionZone"));
}

TEST_F(PlayerControllerTest, TwoRainVolumesInARowStartTheRainThenStopIt) {
  DriveTo(70);
  EXPECT_TRUE(Active("Rain"));
  EXPECT_TRUE(Active("RainOrbit"));
  EXPECT_TRUE(Active("Canvas/Drops"));
  EXPECT_FALSE(Active("Sun"));
  EXPECT_EQ(RenderSettings::skybox, player_->rainysky);
  EXPECT_TRUE(Get<AudioSource>("RainSound")->enabled());
  DriveTo(80);
  EXPECT_FALSE(Active("Rain"));
  EXPECT_FALSE(Active("Canvas/Drops"));
  EXPECT_TRUE(Active("Sun"));
  EXPECT_EQ(RenderSettings::skybox, player_->sunnysky);
  EXPECT_FALSE(Get<AudioSource>("RainSound")->enabled());
}

TEST_F(PlayerControllerTest, StationStopHoldsTheTrainHandsOutPathsAndSwitchesOnTheNextStation) {
  DriveTo(100);
  EXPECT_TRUE(player_->stopper);
  EXPECT_TRUE(Active("Train/Passenger"));
  EXPECT_FALSE(Active("Train/Main"));
  EXPECT_FALSE(Active("Canvas/Controls"));
  EXPECT_TRUE(Active("Canvas/OpenDoors"));
  EXPECT_FALSE(Active("Station/Park1")) << "the step removes its own volume";
  EXPECT_TRUE(Active("Park2"));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Passenger(k)->GetComponent<WaypointMover>()->path,
              GameObject::Find("Train/Path" + std::to_string(k))->GetComponent<WaypointPath>());
  }
  Frames(75);
  EXPECT_TRUE(player_->stopper) << "held for 8 s";
  Frames(10);
  EXPECT_FALSE(player_->stopper);
}

TEST_F(PlayerControllerTest, AStationStepWithTheOrbitViewKeepsItAndShowsItAgainAfterTheDoors) {
  player_->cam = 2;
  GameObject::Find("Train")->FindChild("Orbit")->SetActive(true);
  GameObject::Find("Train/Main")->SetActive(false);
  DriveTo(100);
  EXPECT_TRUE(Active("Train/Orbit"));
  EXPECT_TRUE(Active("Train/Passenger"));
  player_->Door_Close();
  Frames(6);
  EXPECT_TRUE(Active("Train/Orbit"));
  EXPECT_FALSE(Active("Train/Passenger"));
  EXPECT_FALSE(Active("Train/Main"));
  EXPECT_TRUE(Active("Canvas/Controls"));
}

TEST_F(PlayerControllerTest,
       OpeningTheDoorsThreeTimesCompletesTheLevelOnceFourSecondsAfterTheSecond) {
  player_->Door_Open();
  EXPECT_TRUE(DoorAnimator()->GetBool("dooropen"));
  EXPECT_FALSE(DoorAnimator()->GetBool("doorclose"));
  player_->Door_Close();
  EXPECT_TRUE(DoorAnimator()->GetBool("doorclose"));
  player_->Door_Open();
  Frames(20);
  player_->Door_Open();
  Frames(19);
  EXPECT_FALSE(Active("Canvas/Complete"));
  Frames(2);
  EXPECT_TRUE(Active("Canvas/Complete"));
  const int score = Prefs::GetInt("score");
  Frames(60);
  EXPECT_EQ(Prefs::GetInt("score"), score) << "completed once";
}

TEST_F(PlayerControllerTest, EveryEntryIntoAnOverVolumeCallsTheFailure) {
  DriveTo(200);
  EXPECT_TRUE(Active("Canvas/Fail"));
  GameObject::Find("Canvas")->FindChild("Fail")->SetActive(false);
  DriveTo(190);
  DriveTo(200);
  EXPECT_TRUE(Active("Canvas/Fail"));
}

// ---- the passengers of the station

class PassengerTest : public PlayerControllerTest {
 protected:
  Animator* AnimatorOf(int k) { return Passenger(k)->GetComponent<Animator>(); }
  PassengerController* Controller(int k) {
    return Passenger(k)->GetComponent<PassengerController>();
  }
};

TEST_F(PassengerTest, ThePassengersWalkInAtTheFirstOpeningSitAndRideWithTheTrain) {
  DriveTo(100);
  AnimatorOf(0)->SetBool("sit", true);  // the first opening leaves "sit" alone
  GameController::door.Invoke(true);
  EXPECT_TRUE(AnimatorOf(0)->GetBool("walk"));
  EXPECT_TRUE(AnimatorOf(0)->GetBool("sit"));
  Frames(40);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(Controller(k)->sitAlready);
    EXPECT_EQ(Passenger(k)->parent(), GameObject::Find("Train"));
    EXPECT_FALSE(Passenger(k)->GetComponent<WaypointMover>()->enabled());
    EXPECT_TRUE(Passenger(k)->GetComponent<WaypointMover>()->reverse);
    EXPECT_FALSE(AnimatorOf(k)->GetBool("walk"));
  }
  EXPECT_TRUE(Logged("Sitting"));
  // The third one does not take part.
  EXPECT_FALSE(Controller(2)->sitAlready);
  EXPECT_FALSE(AnimatorOf(2)->GetBool("walk"));
}

TEST_F(PassengerTest, AtTheSecondOpeningTheyStandUpBeforeTheyWalkOut) {
  DriveTo(100);
  GameController::door.Invoke(true);
  Frames(40);
  auto* mover = Passenger(0)->GetComponent<WaypointMover>();
  mover->SetEnabled(true);
  GameController::door.Invoke(false);
  EXPECT_FALSE(AnimatorOf(0)->GetBool("sit"));
  EXPECT_TRUE(AnimatorOf(0)->GetBool("walk"));
  EXPECT_TRUE(mover->moving());
}

TEST_F(PassengerTest, ASecondSitKeepsTheFirstSeatAndTurningRoundNeedsAWalkOutFirst) {
  DriveTo(100);
  GameController::door.Invoke(true);
  Frames(40);
  PassengerController* p = Controller(0);
  const int seat = p->lastindex;
  Passenger(0)->GetComponent<WaypointMover>()->currentPoint = 0;
  p->SitNow();
  EXPECT_EQ(p->lastindex, seat);

  const glm::quat before = Passenger(0)->transform()->localRotation;
  p->StopAndTurnArround();
  EXPECT_EQ(Passenger(0)->transform()->localRotation, before);
  EXPECT_FALSE(AnimatorOf(0)->GetBool("isidle"));
  p->walkNow();
  EXPECT_TRUE(p->exitedPerson);
  EXPECT_EQ(Passenger(0)->GetComponent<WaypointMover>()->startPoint, seat - 1);
  p->StopAndTurnArround();
  EXPECT_TRUE(AnimatorOf(0)->GetBool("isidle"));
}

TEST_F(PassengerTest, APassengerThatDoesNotTakePartIgnoresBothOpenings) {
  const glm::vec3 stands = Passenger(2)->transform()->position();
  DriveTo(100);
  GameController::door.Invoke(true);
  Frames(20);
  GameController::door.Invoke(false);
  Frames(20);
  EXPECT_EQ(Passenger(2)->transform()->position(), stands);
}

}  // namespace
}  // namespace ts
