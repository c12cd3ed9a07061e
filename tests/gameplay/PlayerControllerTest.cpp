/*
 * Places a train's body in the track's volumes, works its doors, and checks which objects are
 * active, what the animators were told and when the level completes. DriveTo is the usual way in:
 * it sets the position and runs a frame in which the volume can react. The passenger tests use the
 * same scene and first drive to the station at 100 m, where the passengers are given their paths.
 * They then raise GameController::door themselves, with true to send the passengers in and false
 * to send them out. Delays are counted in frames of 0.1 s.
 */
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
constexpr const char* kTrackFile = "PlayerControllerTrack.json";

class PlayerControllerTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    WriteScene("gameplay", SceneFile(kTrackFile));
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
    // The body is put at z in one jump; the fixed steps of the frame then let the volume there
    // notice it.
    body_->transform()->SetPosition({0, 0, z});
    Frames(1);
  }
  // GameObject::Find returns only active objects, so a result means the object is active. A path
  // that does not exist also gives false, so the paths in negative checks must match the scene
  // file.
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
  // Leaving and coming back would count as a new entry if the volume were still there.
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

// Both volumes do the same thing, which is to flip the weather. The entry at 70 m turns on the
// rain objects, the sound and the rainy sky and hides the sun; the one at 80 m turns all of that
// back.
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
  // All three get the path with their own number, even the third, who never walks it.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Passenger(k)->GetComponent<WaypointMover>()->path,
              GameObject::Find("Train/Path" + std::to_string(k))->GetComponent<WaypointPath>());
  }
  // With the frame in DriveTo this is about 7.6 s, still inside the hold. Ten more frames make
  // about 8.6 s, safely past it.
  Frames(75);
  EXPECT_TRUE(player_->stopper) << "held for 8 s";
  Frames(10);
  EXPECT_FALSE(player_->stopper);
}

TEST_F(PlayerControllerTest, AStationStepWithTheOrbitViewKeepsItAndShowsItAgainAfterTheDoors) {
  player_->cam = 2;
  // The orbit view starts inactive, so it is reached through FindChild from the train;
  // GameObject::Find would not return it. Together with cam = 2 this puts the train in the state
  // of a player using that view.
  GameObject::Find("Train")->FindChild("Orbit")->SetActive(true);
  GameObject::Find("Train/Main")->SetActive(false);
  DriveTo(100);
  EXPECT_TRUE(Active("Train/Orbit"));
  EXPECT_TRUE(Active("Train/Passenger"));
  player_->Door_Close();
  // The view comes back some time after the doors close, and 0.6 s is enough for it. The main view
  // must stay off, since the orbit view was the one in use.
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
  // The second opening starts the 4 s wait. The third comes 2 s into it, and 19 more frames make
  // 3.9 s, just short. Two more make 4.1 s and the level is complete, so the third opening did not
  // restart the wait.
  Frames(20);
  player_->Door_Open();
  Frames(19);
  EXPECT_FALSE(Active("Canvas/Complete"));
  Frames(2);
  EXPECT_TRUE(Active("Canvas/Complete"));
  const int score = Prefs::GetInt("score");
  // If the third opening had begun a wait of its own, it would end within these 6 s, and a second
  // completion would raise the score again.
  Frames(60);
  EXPECT_EQ(Prefs::GetInt("score"), score) << "completed once";
}

TEST_F(PlayerControllerTest, EveryEntryIntoAnOverVolumeCallsTheFailure) {
  DriveTo(200);
  EXPECT_TRUE(Active("Canvas/Fail"));
  // Hidden by hand so that a second failure can be seen. The body then has to leave the volume,
  // since staying inside is not a new entry.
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
  // The event is raised directly, so the train's own door methods and their count of openings play
  // no part.
  GameController::door.Invoke(true);
  EXPECT_TRUE(AnimatorOf(0)->GetBool("walk"));
  EXPECT_TRUE(AnimatorOf(0)->GetBool("sit"));
  // 4 s is enough to walk in and sit. A seated passenger becomes a child of the train, which
  // carries it along, and its mover is switched off. The mover is also set to reverse, so that the
  // same path leads back out.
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
  // Sitting down switched the mover off, so the test switches it on before the second opening. No
  // frame runs after the event: standing up, walking and moving all begin inside the call.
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
  // Moves the path position away from the seat. If SitNow took a seat again, lastindex would
  // follow it to 0.
  Passenger(0)->GetComponent<WaypointMover>()->currentPoint = 0;
  p->SitNow();
  EXPECT_EQ(p->lastindex, seat);

  const glm::quat before = Passenger(0)->transform()->localRotation();
  // Before walkNow a request to turn round changes neither the rotation nor the animator. walkNow
  // marks the passenger as leaving and starts the way back one point before the seat, so a seat at
  // point 3 would start from 2. Only then does turning round take effect.
  p->StopAndTurnArround();
  EXPECT_EQ(Passenger(0)->transform()->localRotation(), before);
  EXPECT_FALSE(AnimatorOf(0)->GetBool("isidle"));
  p->walkNow();
  EXPECT_TRUE(p->exitedPerson);
  EXPECT_EQ(Passenger(0)->GetComponent<WaypointMover>()->startPoint, seat - 1);
  p->StopAndTurnArround();
  EXPECT_TRUE(AnimatorOf(0)->GetBool("isidle"));
}

TEST_F(PassengerTest, APassengerThatDoesNotTakePartIgnoresBothOpenings) {
  // Taken before the station is reached. The passenger is given a path there like the others, so
  // an unchanged position shows that neither opening set it walking.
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
