/*
 * Runs the road traffic components through engine frames of 0.02 s and checks what they leave
 * behind: agent speeds, lit lamps, positions, log lines and enabled flags. Each test builds a
 * small scene by hand from objects, box colliders and tags, where the tag "Player" marks the
 * train. Where a component needs its references before it wakes, its object is kept inactive,
 * wired up and then activated. Contacts come from placing objects by hand between frames, so a
 * move shows its effect only after the next frames have run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/motion/NavWaypointMover.h"
#include "platform/motion/NavigationAgent.h"
#include "platform/motion/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "traffic/CrossingLights.h"
#include "traffic/DetectPlayerAhead.h"
#include "traffic/EnemyCars.h"
#include "traffic/WayPointHandler.h"
#include "traffic/checkSignals.h"
#include "traffic/waypointactive.h"

namespace ts {
namespace {

// Shared scene builders. The 0.02 s step underlies the frame counts and distances below: 25 frames
// are half a second, and 10 m/s covers 0.2 m a frame.
class RoadTrafficTest : public EngineFixture {
 protected:
  RoadTrafficTest() : EngineFixture(0.02f) {}

  void SetUp() override { StartEngine(); }
  Scene* scene() { return engine_->scenes().persistentScene(); }
  // The position is set after parenting and is in world space, so a child's place doesn't depend
  // on where its parent stands.
  GameObject* Object(const std::string& name, glm::vec3 at, GameObject* parent = nullptr) {
    GameObject* o = scene()->CreateObject(name, parent);
    o->transform()->SetPosition(at);
    return o;
  }
  // The size is the full extent, centred on the object: depth 3 at z = 14 puts the near face at
  // 12.5. Without a tag the box stands for something other than the train.
  GameObject* Box(const std::string& name, glm::vec3 at, glm::vec3 size,
                  const char* tag = nullptr) {
    GameObject* o = Object(name, at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    if (tag) o->SetTag(tag);
    return o;
  }
  // A car at the origin facing +z with a navigation agent at 8 m/s and its waypoint mover; built
  // inactive so its parts are in place before it wakes.
  GameObject* Car(const std::string& name, glm::vec3 at = {0, 0, 0}) {
    // The car is returned still inactive. The caller adds its own components and must then
    // activate it, or nothing on it runs.
    GameObject* car = Object(name, at);
    car->SetActive(false);
    car->AddComponent<NavigationAgent>()->speed = 8;
    car->AddComponent<NavWaypointMover>()->moveOnStart = false;
    return car;
  }
  float AgentSpeed(GameObject* car) { return car->GetComponent<NavigationAgent>()->speed; }
};

// ---- the look-out for the train

class DetectPlayerAheadTest : public RoadTrafficTest {
 protected:
  // The three probes sit 2 m ahead of the car's origin and 1 m apart, so a narrow box can block
  // one ray and miss the others.
  void SetUp() override {
    RoadTrafficTest::SetUp();
    car_ = Car("Car");
    detect_ = car_->AddComponent<DetectPlayerAhead>();
    detect_->center = Object("Center", {0, 1, 2}, car_);
    detect_->left = Object("Left", {-1, 1, 2}, car_);
    detect_->right = Object("Right", {1, 1, 2}, car_);
    car_->SetActive(true);
  }
  // Samples the speed after every frame rather than once at the end, because a stop may last a
  // single frame.
  std::vector<float> SpeedsOver(int frames) {
    std::vector<float> speeds;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      speeds.push_back(AgentSpeed(car_));
    }
    return speeds;
  }
  GameObject* car_ = nullptr;
  DetectPlayerAhead* detect_ = nullptr;
};

TEST_F(DetectPlayerAheadTest, TrainAcrossTheRoadMakesTheSpeedAlternateEveryFrame) {
  // The near face is at z = 5.5, 3.5 m from the probes, and the 20 m width crosses all three rays.
  Box("Train", {0, 1, 7}, {20, 4, 3}, "Player");
  EXPECT_EQ(SpeedsOver(4), (std::vector<float>{0, 8, 0, 8}));
  int released = 0;
  // The speed as std::to_string writes a float: six decimals.
  const std::regex releaseLine(R"(speeeeed : -?[0-9]+\.[0-9]{6})");
  for (std::string_view line : Log::Lines()) {
    // Keeps only lines that start with the prefix; other log output is neither counted nor
    // matched. Two are expected, one for each return from 0 to 8 in the four frames.
    if (line.rfind("speeeeed : ", 0) != 0) continue;
    ++released;
    EXPECT_TRUE(std::regex_match(line.begin(), line.end(), releaseLine)) << line;
  }
  EXPECT_EQ(released, 2);
}

TEST_F(DetectPlayerAheadTest, OnlyTheFirstRayThatHitsAnythingCounts) {
  // The wall spans x from -0.25 to 0.25 and the train from -1.25 to -0.75. The left ray alone
  // would meet the train 5.75 m ahead, but the untagged wall has already settled the outcome, so
  // the car keeps its 8 m/s.
  Box("Wall", {0, 1, 6}, {0.5f, 3, 0.5f});              // in the centre ray only
  Box("Train", {-1, 1, 8}, {0.5f, 3, 0.5f}, "Player");  // in the left ray only
  EXPECT_EQ(SpeedsOver(3), (std::vector<float>{8, 8, 8}));
}

TEST_F(DetectPlayerAheadTest, NothingWithinTenUnitsChangesNothing) {
  Box("Train", {0, 1, 14}, {20, 4, 3}, "Player");  // its near face 10.5 m from the probes
  // A speed of 3 is neither the stop value 0 nor the stored 8, so either kind of write would show.
  car_->GetComponent<NavigationAgent>()->speed = 3;
  EXPECT_EQ(SpeedsOver(2), (std::vector<float>{3, 3}));
}

// The probes usually face the car's way and share one forward; one turned on its own looks its
// own way (here the left one, turned to face the train beside the road).
TEST_F(DetectPlayerAheadTest, AProbeTurnedOnItsOwnLooksItsOwnWay) {
  Box("Train", {-6, 1, 2}, {3, 4, 20}, "Player");  // beside the road, out of the straight rays
  EXPECT_EQ(SpeedsOver(1), (std::vector<float>{8}));
  // A yaw of 270 degrees turns +z to -x. The train's near face is at x = -4.5, 3.5 m from the
  // probe at x = -1.
  detect_->left->transform()->SetLocalEulerAngles({0, 270, 0});  // facing -x
  EXPECT_EQ(SpeedsOver(2), (std::vector<float>{0, 8}));
}

// ---- red lights

class checkSignalsTest : public RoadTrafficTest {
 protected:
  // Lights one lamp by index: 0 stop, 1 ready, 2 go. Any other index, such as -1, leaves the head
  // dark.
  GameObject* Head(const std::string& name, int lit) {
    GameObject* head = Object(name, {0, 0, 0});
    for (int lamp = 0; lamp < 3; ++lamp) Object("Lamp", {0, 0, 0}, head)->SetActive(lamp == lit);
    return head;
  }
  GameObject* WatchingCar(const std::string& name) {
    GameObject* car = Car(name);
    car->AddComponent<checkSignals>();
    car->SetActive(true);
    return car;
  }
};

TEST_F(checkSignalsTest, CarsWaitAtARedLampAndTheFirstWatchToSeeItGoOutLetsThemGo) {
  GameObject* head = Head("Head", 0);
  GameObject* first = WatchingCar("First");
  GameObject* second = WatchingCar("Second");
  first->GetComponent<checkSignals>()->CheckSig(head);
  // Offsets the two cars' watches by 0.2 s, so they don't look at the lamp in the same frame.
  Frames(10);
  second->GetComponent<checkSignals>()->CheckSig(head);
  EXPECT_TRUE(checkSignals::StopAtSignal);
  Frames(30);  // watches re-arm every half second while the lamp stays red
  EXPECT_TRUE(checkSignals::StopAtSignal);
  EXPECT_FLOAT_EQ(AgentSpeed(first), 0);
  EXPECT_FLOAT_EQ(AgentSpeed(second), 0);
  // Nobody tells the cars about the change; only their running watches can notice it. With a
  // half-second period both come round within the 25 frames below, after which no sequence may be
  // left running.
  head->child(0)->SetActive(false);
  head->child(2)->SetActive(true);
  Frames(25);
  EXPECT_FALSE(checkSignals::StopAtSignal);
  EXPECT_FLOAT_EQ(AgentSpeed(first), 8) << "back to the speed stored at creation";
  EXPECT_FLOAT_EQ(AgentSpeed(second), 8);
  EXPECT_EQ(engine_->scheduler().runningSequences(), 0);
}

TEST_F(checkSignalsTest, ReadyOrGoHeadsAreIgnored) {
  GameObject* car = WatchingCar("Car");
  for (int lit : {1, 2, -1}) {
    car->GetComponent<checkSignals>()->CheckSig(Head("Head", lit));
    Frames(2);
    EXPECT_FALSE(checkSignals::StopAtSignal);
    EXPECT_FLOAT_EQ(AgentSpeed(car), 8);
  }
}

TEST_F(checkSignalsTest, CreationClearsTheSharedFlag) {
  // The flag is static and outlives any one car, so a value left by an earlier scene would
  // otherwise reach a new one.
  checkSignals::StopAtSignal = true;
  WatchingCar("Car");
  EXPECT_FALSE(checkSignals::StopAtSignal);
}

// ---- contacts with the train

TEST_F(RoadTrafficTest, EnemyCarCatchesFireOnTheFifthContactWithTheTrain) {
  GameObject* car = Box("Wreck", {0, 0, 0}, {4, 2, 2});
  car->GetComponent<BoxCollider>()->isTrigger = true;
  // The fire is a child of the car and starts switched off. It is in place before the component is
  // added and is never handed to it explicitly.
  GameObject* fire = Object("Fire", {0, 0, 0}, car);
  fire->SetActive(false);
  auto* enemy = car->AddComponent<EnemyCars>();
  GameObject* train = Box("Train", {0, 0, 10}, {3, 3, 3}, "Player");
  train->AddComponent<Rigidbody>();
  for (int contact = 1; contact <= 5; ++contact) {
    SCOPED_TRACE(contact);
    // Each round is a fresh entry: the train is put onto the car, then taken 10 m away, clear of
    // it, before the next. Staying inside would not make five contacts. Health falls from 4 after
    // the first to 0 after the fifth, and only then does the fire light.
    train->transform()->SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(enemy->EnemyHealth, 5 - contact);
    EXPECT_EQ(fire->activeSelf(), contact == 5);
    train->transform()->SetPosition({0, 0, 10});
    Frames(2);
  }
}

TEST_F(RoadTrafficTest, SomethingOtherThanTheTrainDoesNoHarm) {
  GameObject* car = Box("Wreck", {0, 0, 0}, {4, 2, 2});
  car->GetComponent<BoxCollider>()->isTrigger = true;
  auto* enemy = car->AddComponent<EnemyCars>();
  // The van overlaps the car from the start just as the train would, but has no tag, so health
  // must stay at 5.
  GameObject* van = Box("Van", {0, 0, 0}, {3, 3, 3});
  van->AddComponent<Rigidbody>();
  Frames(3);
  EXPECT_EQ(enemy->EnemyHealth, 5);
}

// ---- level crossing lights

TEST_F(RoadTrafficTest, CrossingLightsShowStopWhileAnyCarOfTheTrainIsInTheirVolume) {
  GameObject* head = Object("Head", {0, 0, 0});
  for (int lamp = 0; lamp < 3; ++lamp) Object("Lamp", {0, 0, 0}, head);
  GameObject* volume = Box("Lights", {0, 0, 0}, {2, 4, 40});
  volume->GetComponent<BoxCollider>()->isTrigger = true;
  volume->SetActive(false);
  // The heads are assigned while the volume is inactive, so they are known when it wakes. The go
  // lamp is expected right after activation, before any frame has run.
  volume->AddComponent<CrossingLights>()->heads = {head};
  volume->SetActive(true);
  auto lit = [&] {
    std::string shown;
    for (int lamp = 0; lamp < 3; ++lamp)
      shown += head->child(lamp)->activeSelf() ? "ryg"[lamp] : '-';
    return shown;
  };
  EXPECT_EQ(lit(), "--g");
  GameObject* train = Object("Train", {0, 0, 100});
  train->AddComponent<Rigidbody>();
  // The body is on the untagged parent, while the tag and the colliders are on the two cars. The
  // volume therefore meets two separate colliders of one train.
  GameObject* front = Box("Front", {0, 0, 100}, {3, 3, 10}, "Player");
  GameObject* back = Box("Back", {0, 0, 100}, {3, 3, 10}, "Player");
  front->transform()->SetParent(train->transform());
  back->transform()->SetParent(train->transform());
  front->transform()->SetPosition({0, 0, 10});
  Frames(2);
  EXPECT_EQ(lit(), "r--");
  // The volume reaches from z = -20 to 20. In one step the back car takes up -15 to -5 while the
  // front one leaves for 55 to 65, so one exit and one entry fall together and stop must hold.
  back->transform()->SetPosition({0, 0, -10});
  front->transform()->SetPosition({0, 0, 60});
  Frames(2);
  EXPECT_EQ(lit(), "r--") << "the back car is still on the crossing";
  back->transform()->SetPosition({0, 0, 60});
  Frames(2);
  EXPECT_EQ(lit(), "--g");
}

// ---- scripted traffic

class WayPointHandlerTest : public RoadTrafficTest {
 protected:
  // Waypoints stand at z = 0, 20, 40 and 60. The bus starts well off the chain, so being placed on
  // it is visible, and stays inactive so that each test can choose its start first.
  void SetUp() override {
    RoadTrafficTest::SetUp();
    chain_ = Object("Chain", {0, 0, 0});
    for (int k = 0; k < 4; ++k) Object("W" + std::to_string(k), {0, 0, 20.0f * k}, chain_);
    bus_ = Object("Bus", {50, 0, 50});
    bus_->SetActive(false);
    handler_ = bus_->AddComponent<WayPointHandler>();
    handler_->WayPoints = chain_;
    handler_->MoveSpeed = 10;
  }
  GameObject* chain_ = nullptr;
  GameObject* bus_ = nullptr;
  WayPointHandler* handler_ = nullptr;
};

TEST_F(WayPointHandlerTest, DrivesFromItsStartWaypointToTheLastAndSwitchesOff) {
  handler_->posNo = 1;
  bus_->SetActive(true);
  Frames(1);
  EXPECT_NEAR(bus_->transform()->position().z, 20.2f, 1e-3)
      << "placed at waypoint 1, then one step";
  // From waypoint 1 to the last is 40 m, about 200 frames at 0.2 m each; 250 leave some slack. The
  // exact stopping point isn't pinned down, only that it lies beyond z = 55.
  Frames(250);
  EXPECT_FALSE(handler_->enabled());
  const float stopped = bus_->transform()->position().z;
  EXPECT_GT(stopped, 55);
  handler_->SetEnabled(true);  // a finished chain is not run again
  Frames(10);
  EXPECT_FLOAT_EQ(bus_->transform()->position().z, stopped);
  EXPECT_FALSE(handler_->enabled());
}

TEST_F(WayPointHandlerTest, StartingAtTheLastWaypointSwitchesOffInTheFirstFrame) {
  // Index 3 is the last of the four, so there is nothing left to drive: the bus is placed at z =
  // 60 and takes no step.
  handler_->posNo = 3;
  bus_->SetActive(true);
  Frames(1);
  EXPECT_FALSE(handler_->enabled());
  EXPECT_NEAR(bus_->transform()->position().z, 60, 1e-4);
}

TEST_F(WayPointHandlerTest, ATriggerSwitchesOnTheDriverWhenAnythingEnters) {
  // The bus object is active but its driver is off, so it must stay at its own z = 50 and not jump
  // to the chain.
  handler_->SetEnabled(false);
  bus_->SetActive(true);
  GameObject* gate = Box("Gate", {100, 0, 0}, {4, 4, 4});
  gate->GetComponent<BoxCollider>()->isTrigger = true;
  gate->AddComponent<waypointactive>()->handletrain = handler_;
  Frames(5);
  EXPECT_NEAR(bus_->transform()->position().z, 50, 1e-4) << "off until something comes";
  // The cart has no tag, so entering is enough by itself. It starts at z = 20, outside the gate's
  // -2 to 2, and is then moved in.
  GameObject* cart = Box("Cart", {100, 0, 20}, {1, 1, 1});
  cart->AddComponent<Rigidbody>();
  cart->transform()->SetPosition({100, 0, 0});
  Frames(3);
  EXPECT_TRUE(handler_->enabled());
}

}  // namespace
}  // namespace ts
