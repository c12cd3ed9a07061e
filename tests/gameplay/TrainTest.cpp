#include <algorithm>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "gameplay/GameController.h"
#include "gameplay/MDJunctionControl.h"
#include "gameplay/TrainCarManager.h"
#include "gameplay/TrainManager.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineController.h"

namespace ts {
namespace {

// A straight main line of 300 m along z with a junction at 100 m onto a branch that bends away
// to the left; a train of three cars whose front starts at 100 m; a parking volume at 140 m.
constexpr const char* kTrackFile = "TrainTrack.json";

class TrainTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    WriteScene("Track", SceneFile(kTrackFile));
  }
  void StartTrack() {
    Start("Track");
    Frames(2);
    train_ = Get<TrainManager>("Train");
    ASSERT_NE(train_, nullptr);
    ASSERT_EQ(train_->Cars().size(), 3u);
  }
  TrainCarManager* Car(int k) { return train_->Cars()[k]; }
  Spline* Main() { return Get<Spline>("Track/Main"); }
  Spline* Branch() { return Get<Spline>("Track/Branch"); }
  void Drive(float speed) { GameController::speedChangeEvent.Invoke(speed); }

  TrainManager* train_ = nullptr;
};

TEST_F(TrainTest, CarsLineUpBehindTheStartWithTheirAxlesAroundTheirBodies) {
  StartTrack();
  const double bodies[] = {95, 84, 73};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(Car(k)->Waggon->absolutePosition(), bodies[k], 1e-4);
    EXPECT_NEAR(Car(k)->FrontAxis->absolutePosition(), bodies[k] + 4, 1e-4);
    EXPECT_NEAR(Car(k)->BackAxis->absolutePosition(), bodies[k] - 4, 1e-4);
    EXPECT_TRUE(Car(k)->Waggon->playing());
  }
  // The body object stands on the track at its distance.
  EXPECT_NEAR(Car(0)->Waggon->transform()->position().z, 95, 1e-3);
}

TEST_F(TrainTest, ASpeedOnTheEventMovesThePlayerTaggedControllersAndKeepsTheSpacing) {
  StartTrack();
  Drive(10);
  Frames(20);  // 2 s at 10 m/s
  EXPECT_NEAR(Car(0)->Waggon->absolutePosition(), 115, 1e-3);
  EXPECT_NEAR(Car(0)->Waggon->absolutePosition() - Car(1)->Waggon->absolutePosition(), 11, 0.2);
  EXPECT_NEAR(Car(1)->Waggon->absolutePosition() - Car(2)->Waggon->absolutePosition(), 11, 0.2);
}

TEST_F(TrainTest, FollowerLaggingWithinTheLimitStaysAndBeyondItIsPulledForward) {
  struct Case {
    double lag;
    double moved;
  };
  for (const Case c : {Case{0.15, 0}, Case{0.25, 0.25}}) {
    SCOPED_TRACE(c.lag);
    StartTrack();
    Car(1)->Waggon->Warp(-c.lag);
    const double lagging = Car(1)->Waggon->absolutePosition();
    Frames(1);
    EXPECT_NEAR(Car(1)->Waggon->absolutePosition() - lagging, c.moved, 1e-4);
  }
}

TEST_F(TrainTest, AxlesKnockedOutOfPlaceAreSetBackAroundTheirBody) {
  StartTrack();
  Car(2)->FrontAxis->Warp(0.5);
  Car(2)->BackAxis->Warp(-0.3);
  Frames(1);
  EXPECT_NEAR(Car(2)->FrontAxis->absolutePosition(), 77, 1e-4);
  EXPECT_NEAR(Car(2)->BackAxis->absolutePosition(), 69, 1e-4);
}

TEST_F(TrainTest, ATrainOfOneCarStillCorrectsItsAxles) {
  StartTrack();
  GameObject::Find("Train/Car1")->SetActive(false);
  GameObject::Find("Train/Car2")->SetActive(false);
  train_->Setup();
  ASSERT_EQ(train_->Cars().size(), 1u);
  Car(0)->FrontAxis->Warp(1);
  Frames(1);
  EXPECT_NEAR(Car(0)->FrontAxis->absolutePosition() - Car(0)->Waggon->absolutePosition(), 4, 1e-4);
}

TEST_F(TrainTest, WithTheSwitchOffEveryControllerStaysOnTheMainLine) {
  StartTrack();
  Drive(10);
  Frames(100);  // the whole train is well past 100 m
  for (int k = 0; k < 3; ++k) {
    for (SplineController* c : {Car(k)->Waggon, Car(k)->FrontAxis, Car(k)->BackAxis}) {
      EXPECT_EQ(c->spline, Main()) << "car " << k;
    }
  }
}

TEST_F(TrainTest, SwitchThrownUnderTheTrainSendsOnlyTheCarsBehindOntoTheBranch) {
  StartTrack();
  Drive(10);
  // After 1 s car 0's back axle (from 91 m) is past the junction at 100 m, and car 1's front axle
  // (from 88 m) is not yet there.
  Frames(10);
  Get<MDJunctionControl>("Track/Main/CP5")->UseJunction = true;
  Frames(50);
  for (SplineController* c : {Car(0)->Waggon, Car(0)->FrontAxis, Car(0)->BackAxis}) {
    EXPECT_EQ(c->spline, Main());
  }
  for (int k : {1, 2}) {
    for (SplineController* c : {Car(k)->Waggon, Car(k)->FrontAxis, Car(k)->BackAxis}) {
      EXPECT_EQ(c->spline, Branch()) << "car " << k;
    }
  }
  // On the branch the cars head away from the main line.
  EXPECT_LT(Car(2)->Waggon->transform()->position().x, -1);
}

TEST_F(TrainTest, StandingInTheParkingVolumeCompletesAndDrivingOutFails) {
  struct Case {
    float speedInside;
    bool completes;
    const char* speedLine;  // as a stream prints the float
  };
  for (const Case c : {Case{0.9f, true, "Speed : 0.9"}, Case{1.0f, false, "Speed : 1"}}) {
    SCOPED_TRACE(c.speedInside);
    Prefs::Use(nullptr);  // a completion moves the stored level on
    StartTrack();
    Drive(10);
    Frames(40);  // the locomotive's body reaches 135 m, inside the volume
    Drive(c.speedInside);
    Frames(5);
    EXPECT_EQ(Logged("LevelComplete"), c.completes);
    EXPECT_TRUE(Logged("trigger stay with : parking"));
    const LogLines& lines = Log::Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.speedLine), lines.end());
    EXPECT_EQ(GameObject::Find("Parking") == nullptr, c.completes);
    if (!c.completes) {
      Drive(10);
      Frames(30);
      EXPECT_TRUE(Logged("level Fail"));
    }
  }
}

}  // namespace
}  // namespace ts
