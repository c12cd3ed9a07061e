/*
 * Checks trigger contacts, measured body velocity and ray queries by running a real engine on
 * small sets of unit boxes. Each test builds its objects in an empty scene, advances the engine by
 * frames, and compares what was heard or measured with exact expectations. Listeners append every
 * event to one shared journal, so the order between objects is tested as well as the events
 * themselves; Take empties it between checks. Contact and velocity results change only when a
 * fixed step runs, while queries answer at once from the present state of the scene.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The contact tests pass this to Frame so that one frame is one physics step. The velocity tests
// rely on it being 0.02 s: 0.2 m a step is expected to read as 10 m/s.
constexpr float kFixed = TimeState::kFixedDeltaTime;

// Every trigger event the listeners heard, as "Label.Enter(Other)".
Strings journal;

// Swapping with an empty list both returns and clears the journal, so the next call holds only
// what was heard since this one.
Strings Take() {
  Strings taken;
  taken.swap(journal);
  return taken;
}

// Looks for ".Exit(" with its punctuation, so an object or label that merely contains the word
// Exit does not match.
bool AnyExit(const Strings& lines) {
  for (const std::string& line : lines) {
    if (line.find(".Exit(") != std::string::npos) return true;
  }
  return false;
}

// Writes the trigger events it hears into the journal under its label, or its object's name. A
// test can give it one thing to do on its next event of a kind, to upset the world mid-step.
class Listener : public Component {
 public:
  // Needed when two listeners sit on one object, as their lines would otherwise look the same.
  std::string label;

  void OnTriggerEnter(Collider* other) override { Note("Enter", other); }
  void OnTriggerStay(Collider* other) override { Note("Stay", other); }
  void OnTriggerExit(Collider* other) override { Note("Exit", other); }

  // Keeps one action for each event kind; a second call for the same kind replaces the first. The
  // kinds are the strings Note receives: "Enter", "Stay" and "Exit".
  void Once(const std::string& event, std::function<void()> action) {
    actions_[event] = std::move(action);
  }

 private:
  void Note(const std::string& event, Collider* other) {
    // The name is that of the listener's own object, which may be a body above the collider; the
    // name in brackets is that of the other side's collider.
    const std::string& name = label.empty() ? gameObject()->name() : label;
    journal.push_back(name + "." + event + "(" + other->gameObject()->name() + ")");
    auto it = actions_.find(event);
    if (it == actions_.end()) return;
    // The action is moved out and its entry erased before it runs. It therefore fires once, and
    // nothing of this listener is touched after an action that may destroy it or load another
    // scene.
    std::function<void()> action = std::move(it->second);
    actions_.erase(it);
    action();
  }

  std::map<std::string, std::function<void()>> actions_;
};

// Drives its object along x in its frame update, as the game drives a train's cars.
class FrameMover : public Component {
 public:
  float speed = 0;
  void Update() override {
    transform()->SetLocalPosition(transform()->localPosition() +
                                  glm::vec3(speed * Time::deltaTime(), 0, 0));
  }
};

class PhysicsTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    // The journal is a namespace variable and keeps its lines from one test to the next unless
    // cleared here.
    journal.clear();
    fs::create_directories(data_.path() / "scenes");
    data_.WriteScene("Empty", R"({"objects": []})");
    StartEngine(data_.str());
    ASSERT_TRUE(engine_->scenes().LoadNow("Empty"));
  }

  GameObject* Make(std::string name, glm::vec3 position, GameObject* parent = nullptr) {
    GameObject* o = engine_->scenes().activeScene()->CreateObject(std::move(name), parent);
    // The position is local, so under a parent it is an offset from that parent. The parents made
    // here stand at the origin, where local and world positions agree at first.
    o->transform()->SetLocalPosition(position);
    return o;
  }

  // A unit box, heard by a listener on its object.
  BoxCollider* Box(GameObject* o, bool trigger) {
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = trigger;
    o->AddComponent<Listener>();
    return box;
  }

  GameObject* Volume(std::string name, glm::vec3 position) {
    GameObject* o = Make(std::move(name), position);
    // It gets no Rigidbody, so a volume is a static trigger: it reports against bodies but not
    // against another volume.
    Box(o, true);
    return o;
  }

  // A solid unit box on a kinematic body.
  GameObject* Car(std::string name, glm::vec3 position, GameObject* parent = nullptr) {
    GameObject* o = Make(std::move(name), position, parent);
    Box(o, false);
    o->AddComponent<Rigidbody>();
    return o;
  }

  // The root of a train: a kinematic body, heard by a listener, that carries the cars.
  GameObject* Train() {
    GameObject* o = Make("Train", {0, 0, 0});
    // The root has no collider of its own; whatever it hears comes from the colliders of its
    // children.
    o->AddComponent<Rigidbody>();
    o->AddComponent<Listener>();
    return o;
  }

  // Frames of exactly one fixed step.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine_->Frame(kFixed);
  }

  TempData data_{"physics"};
};

// ---- Contacts ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, ACarMovingThroughAVolumeEntersStaysOncePerStepAndExits) {
  Volume("Volume", {0, 0, 0});
  GameObject* car = Car("Car", {-3, 0, 0});
  // The hook moves the car before the step looks for contacts: the fourth move brings it to x =
  // -1, and that same step already reports the enter.
  engine_->onFixedStep = [car] {
    car->transform()->SetLocalPosition(car->transform()->localPosition() + glm::vec3(0.5f, 0, 0));
  };
  std::vector<Strings> heard;
  for (int i = 0; i < 10; ++i) {
    Step();
    heard.push_back(Take());
  }
  const Strings none;
  // Within a contact the volume is told first, having been created first.
  const Strings stay = {"Volume.Stay(Car)", "Car.Stay(Volume)"};
  // The car's faces meet the volume's at x = -1 (step 4) and part after x = 1 (step 8).
  const std::vector<Strings> expected = {
      none, none, none, {"Volume.Enter(Car)", "Car.Enter(Volume)"}, stay,
      stay, stay, stay, {"Volume.Exit(Car)", "Car.Exit(Volume)"},   none};
  // Boxes whose faces only touch count as in contact, at x = -1 on the way in and at x = 1 on the
  // way out. The exit comes with the next move, to x = 1.5.
  EXPECT_EQ(heard, expected);
}

TEST_F(PhysicsTest, EveryFixedStepOfAFrameGivesItsOwnStay) {
  Volume("Volume", {0, 0, 0});
  Car("Car", {0.5f, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Strings{"Volume.Enter(Car)", "Car.Enter(Volume)"}));
  // One frame of two fixed steps runs both, so each side hears two stays, grouped by step and not
  // by listener.
  engine_->Frame(2 * kFixed);
  EXPECT_EQ(Take(), (Strings{"Volume.Stay(Car)", "Car.Stay(Volume)", "Volume.Stay(Car)",
                             "Car.Stay(Volume)"}));
  // Half a step's time runs no step but is carried over; the second half completes it and brings
  // one stay for each side.
  engine_->Frame(kFixed / 2);
  EXPECT_EQ(Take(), Strings{});
  engine_->Frame(kFixed / 2);
  EXPECT_EQ(Take().size(), 2u);
  // With time scaled to zero a frame adds no time towards a step, so a lasting contact falls
  // silent without an exit.
  Time::SetTimeScale(0);
  engine_->Frame(kFixed);
  EXPECT_EQ(Take(), Strings{});
}

TEST_F(PhysicsTest, EventsGoInTheCreationOrderOfTheCollidersWhereverTheyStand) {
  Volume("East", {2, 0, 0});
  Volume("West", {0, 0, 0});
  // Four units wide around x = 1, the car spans -1 to 3 and meets both volumes in the same step.
  // East was made first and is reported first, though it stands at the larger x.
  Car("Car", {1, 0, 0})->GetComponent<BoxCollider>()->SetSize({4, 1, 1});
  Step();
  EXPECT_EQ(Take(),
            (Strings{"East.Enter(Car)", "Car.Enter(East)", "West.Enter(Car)", "Car.Enter(West)"}));
}

struct PairCase {
  std::string name;
  bool aTrigger, aBody, bTrigger, bBody;
  // True when the pair should give any event at all; which events they are is left to the other
  // tests.
  bool reports;
};

TEST_F(PhysicsTest, APairReportsOnlyWithATriggerAndABody) {
  // A pair reports when at least one side is a trigger and at least one has a body, and the two
  // may be the same side. The boxes stand 0.5 apart and always overlap, so silence can only come
  // from this rule.
  const std::vector<PairCase> cases = {
      {"two static triggers", true, false, true, false, false},
      {"static trigger and static solid", true, false, false, false, false},
      {"two solid bodies", false, true, false, true, false},
      {"solid static and solid body", false, false, false, true, false},
      {"static trigger and solid body", true, false, false, true, true},
      {"static solid and trigger body", false, false, true, true, true},
      {"trigger body and trigger body", true, true, true, true, true},
  };
  for (const PairCase& c : cases) {
    GameObject* a = Make("A", {0, 0, 0});
    GameObject* b = Make("B", {0.5f, 0, 0});
    Box(a, c.aTrigger);
    Box(b, c.bTrigger);
    if (c.aBody) a->AddComponent<Rigidbody>();
    if (c.bBody) b->AddComponent<Rigidbody>();
    Step();
    EXPECT_EQ(!Take().empty(), c.reports) << c.name;
    // Every case uses the same spot, so the finished pair is switched off to keep it from meeting
    // the next one.
    a->SetActive(false);
    b->SetActive(false);
  }
}

TEST_F(PhysicsTest, TheCollidersOfOneBodyNeverTouchEachOther) {
  GameObject* train = Train();
  // The two boxes overlap, one is a trigger and a body stands above them, so the pair would report
  // if the colliders did not share that body.
  Box(Make("Car", {0, 0, 0}, train), false);
  Box(Make("Sensor", {0.5f, 0, 0}, train), true);
  Step(2);
  EXPECT_EQ(Take(), Strings{});
  EXPECT_EQ(Physics::Of(*engine_).contactCount(), 0);
}

TEST_F(PhysicsTest, AContactIsHeardOnTheObjectOfTheBodyAboveTheCollider) {
  Volume("Volume", {0, 0, 0});
  GameObject* train = Train();
  // The car has a listener but no body of its own; its body is the train's. The contact is told to
  // the collider's object first and then to the body's object.
  Box(Make("Car", {0.5f, 0, 0}, train), false);
  Step();
  // `other` is the collider of the other side: the volume hears the car, not the train.
  EXPECT_EQ(Take(), (Strings{"Volume.Enter(Car)", "Car.Enter(Volume)", "Train.Enter(Volume)"}));
}

TEST_F(PhysicsTest, ADisabledListenerHearsNothing) {
  GameObject* volume = Volume("Volume", {0, 0, 0});
  Car("Car", {0.5f, 0, 0});
  volume->GetComponent<Listener>()->SetEnabled(false);
  Step();
  EXPECT_EQ(Take(), Strings{"Car.Enter(Volume)"});
}

struct EndingCase {
  // Each case ends a running contact by some means other than moving apart; only moving apart
  // gives an exit.
  std::string name;
  std::function<void(GameObject* volume, GameObject* train)> end;
  std::function<void(GameObject* volume, GameObject* train)> restore;  // none after a destroy
};

TEST_F(PhysicsTest, AContactCutShortEndsWithoutExitAndComesBackWithEnter) {
  const std::vector<EndingCase> cases = {
      {"volume deactivated", [](GameObject* v, GameObject*) { v->SetActive(false); },
       [](GameObject* v, GameObject*) { v->SetActive(true); }},
      {"volume's collider disabled",
       [](GameObject* v, GameObject*) { v->GetComponent<BoxCollider>()->SetEnabled(false); },
       [](GameObject* v, GameObject*) { v->GetComponent<BoxCollider>()->SetEnabled(true); }},
      {"train deactivated above the car", [](GameObject*, GameObject* t) { t->SetActive(false); },
       [](GameObject*, GameObject* t) { t->SetActive(true); }},
      {"volume destroyed", [](GameObject* v, GameObject*) { GameObject::Destroy(v); }, nullptr},
      {"train destroyed", [](GameObject*, GameObject* t) { GameObject::Destroy(t); }, nullptr},
  };
  for (const EndingCase& c : cases) {
    // Reloading the empty scene clears out the objects of the case before, including those it left
    // deactivated.
    ASSERT_TRUE(engine_->scenes().LoadNow("Empty"));
    GameObject* volume = Volume("Volume", {0, 0, 0});
    GameObject* train = Train();
    Box(Make("Car", {0.5f, 0, 0}, train), false);
    Step();
    // The enter is thrown away, so that the check below sees only what follows the ending.
    Take();
    c.end(volume, train);
    Step(2);
    EXPECT_FALSE(AnyExit(Take())) << c.name;
    EXPECT_EQ(Physics::Of(*engine_).contactCount(), 0) << c.name;
    // A destroyed object cannot be brought back, so those cases end here. The others must start
    // over with an enter, which shows that the old contact was forgotten and not merely paused.
    if (!c.restore) continue;
    c.restore(volume, train);
    Step();
    EXPECT_EQ(Take(), (Strings{"Volume.Enter(Car)", "Car.Enter(Volume)", "Train.Enter(Volume)"}))
        << c.name;
  }
}

TEST_F(PhysicsTest, AnObjectDestroyedInItsOwnEnterHearsNothingMore) {
  Volume("Volume", {0, 0, 0});
  GameObject* car = Car("Car", {0.5f, 0, 0});
  // The volume is told before the car, so both enters are out by the time the car asks to be
  // destroyed.
  car->GetComponent<Listener>()->Once("Enter", [car] { GameObject::Destroy(car); });
  Step(3);
  // The car goes at the end of the frame of its enter; nothing is told after that.
  EXPECT_EQ(Take(), (Strings{"Volume.Enter(Car)", "Car.Enter(Volume)"}));
  EXPECT_EQ(Physics::Of(*engine_).colliderCount(), 1);
}

TEST_F(PhysicsTest, AnObjectDeactivatedByAHandlerIsToldNothingMoreInThatStep) {
  Volume("Volume", {0, 0, 0});
  GameObject* train = Train();
  GameObject* car = Make("Car", {0.5f, 0, 0}, train);
  car->AddComponent<BoxCollider>();
  car->AddComponent<Listener>()->label = "First";
  car->AddComponent<Listener>()->label = "Second";
  // GetComponent gives the first of the two listeners. Its action switches the car off halfway
  // through the telling, so neither "Second" nor the train's listener hears the enter, though the
  // train itself stays active.
  car->GetComponent<Listener>()->Once("Enter", [car] { car->SetActive(false); });
  Step(2);
  EXPECT_EQ(Take(), (Strings{"Volume.Enter(Car)", "First.Enter(Volume)"}));
}

TEST_F(PhysicsTest, AVolumeDeactivatedByAnotherVolumesHandlerIsToldNothing) {
  GameObject* first = Volume("First", {0, 0, 0});
  GameObject* second = Volume("Second", {0.2f, 0, 0});
  Car("Car", {0.5f, 0, 0});
  // First's contact is told before Second's, so Second goes inactive before its turn. That drops
  // the whole contact: the car does not hear of Second either, but still hears of First.
  first->GetComponent<Listener>()->Once("Enter", [second] { second->SetActive(false); });
  Step();
  EXPECT_EQ(Take(), (Strings{"First.Enter(Car)", "Car.Enter(First)"}));
}

TEST_F(PhysicsTest, ASceneLoadedByAHandlerEndsEveryContactOfTheOldScene) {
  GameObject* first = Volume("First", {0, 0, 0});
  Volume("Second", {0.2f, 0, 0});
  Car("Car", {0.5f, 0, 0});
  // The load happens inside the handler, so even the other half of the same contact, the car's own
  // enter, is not told. The new scene is empty, hence no colliders and no contacts.
  first->GetComponent<Listener>()->Once("Enter", [this] { engine_->scenes().LoadNow("Empty"); });
  Step(2);
  EXPECT_EQ(Take(), Strings{"First.Enter(Car)"});
  EXPECT_EQ(Physics::Of(*engine_).colliderCount(), 0);
  EXPECT_EQ(Physics::Of(*engine_).contactCount(), 0);
}

// ---- Velocity ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, AKinematicBodysVelocityFollowsItsMotion) {
  // This parent has no body; it is there only to carry the car.
  GameObject* train = Make("Train", {0, 0, 0});
  GameObject* car = Car("Car", {0, 0, 0}, train);
  auto* body = car->GetComponent<Rigidbody>();
  // 0.2 m in a 0.02 s step is 10 m/s. A velocity needs the position of the step before, so the
  // first step gives zero.
  engine_->onFixedStep = [car] {
    car->transform()->SetLocalPosition(car->transform()->localPosition() + glm::vec3(0.2f, 0, 0));
  };
  Step();
  EXPECT_EQ(body->velocity(), glm::vec3(0)) << "the first step has nothing to compare with";
  Step();
  EXPECT_NEAR(body->velocity().x, 10.0f, 1e-3f);
  EXPECT_NEAR(glm::length(body->velocity() - glm::vec3(10, 0, 0)), 0, 1e-3f);
  // Carried by its parent: the world position counts.
  engine_->onFixedStep = [train] {
    train->transform()->SetLocalPosition(train->transform()->localPosition() +
                                         glm::vec3(0, 0, -0.1f));
  };
  // Replacing the hook stops the car's own motion. Now only the parent moves, by -0.1 m a step,
  // which is -5 m/s along z.
  Step();
  EXPECT_NEAR(glm::length(body->velocity() - glm::vec3(0, 0, -5)), 0, 1e-3f);
  // Time standing still runs no steps, so nothing is measured.
  Time::SetTimeScale(0);
  // The body keeps its last velocity while no steps run; it does not drop to zero.
  Step();
  EXPECT_NEAR(glm::length(body->velocity() - glm::vec3(0, 0, -5)), 0, 1e-3f);
  Time::SetTimeScale(1);
  // Switching off and on discards the remembered position. The hook still moves the train in the
  // next step, so zero here means there was nothing to compare with, not that the car stood still.
  car->SetActive(false);
  car->SetActive(true);
  Step();
  EXPECT_EQ(body->velocity(), glm::vec3(0)) << "a body switched back on starts afresh";
}

TEST_F(PhysicsTest, ABodyMovedEveryFrameMeasuresItsTrueSpeedAtAnyFrameStep) {
  // Frames shorter than, equal to and longer than the fixed step, and ones that hold two steps.
  for (const float dt : {1.0f / 144, 1.0f / 60, 0.02f, 1.0f / 30, 0.05f, 0.1f}) {
    SCOPED_TRACE(dt);
    GameObject* car = Car("Car", {0, 0, 0});
    car->AddComponent<FrameMover>()->speed = 10;
    auto* body = car->GetComponent<Rigidbody>();
    // Both extremes are kept because an average would hide jitter. At 144 frames a second a 0.02 s
    // step sees either two or three frames of motion; dividing by the step alone would swing
    // between about 6.9 and 10.4 m/s.
    float slowest = 1e9f, fastest = 0;
    for (int frame = 0; frame < 60; ++frame) {
      engine_->Frame(dt);
      // The first frames are left out, since a new body reads zero until it has an earlier
      // position to measure from.
      if (frame < 10) continue;
      slowest = std::min(slowest, body->velocity().x);
      fastest = std::max(fastest, body->velocity().x);
    }
    EXPECT_NEAR(slowest, 10.0f, 1e-3f);
    EXPECT_NEAR(fastest, 10.0f, 1e-3f);
    // The car goes at the end of a frame, so one more frame is run before the next case makes its
    // own.
    GameObject::Destroy(car);
    engine_->Frame(dt);
  }
}

TEST_F(PhysicsTest, ABodyMovedEveryFrameMeasuresItsTrueSpeedWhenFrameTimesVary) {
  // A fixed seed gives the same frame times on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> busyPhone(0.004f, 0.045f);
  std::vector<float> uneven(60);
  for (float& dt : uneven) dt = busyPhone(random);
  const struct {
    const char* what;
    std::vector<float> frames;  // repeated until 120 frames have run
  } cases[] = {
      {"one frame in five at 25 ms among 14.7 ms", {0.0147f, 0.0147f, 0.0147f, 0.0147f, 0.025f}},
      {"short and long frames in turn", {1.0f / 144, 0.05f}},
      {"a stall now and then", {1.0f / 60, 1.0f / 60, 1.0f / 60, 0.1f}},
      {"random frames from 4 to 45 ms", uneven},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* car = Car("Car", {0, 0, 0});
    car->AddComponent<FrameMover>()->speed = 10;
    auto* body = car->GetComponent<Rigidbody>();
    float slowest = 1e9f, fastest = 0;
    for (int frame = 0; frame < 120; ++frame) {
      // The index wraps round the list, so five frame times are repeated 24 times. A 0.1 s stall
      // moves the car a whole metre at once and holds five steps; counted against one step, that
      // metre would read as 50 m/s.
      engine_->Frame(c.frames[frame % c.frames.size()]);
      if (frame < 10) continue;
      slowest = std::min(slowest, body->velocity().x);
      fastest = std::max(fastest, body->velocity().x);
    }
    EXPECT_NEAR(slowest, 10.0f, 1e-2f);
    EXPECT_NEAR(fastest, 10.0f, 1e-2f);
    GameObject::Destroy(car);
    engine_->Frame(0.02f);
  }
}

// ---- Queries ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, ARayFindsTheNearestColliderWithinReach) {
  Volume("Far", {0, 0, 10});
  Volume("Near", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
  // Distances run to the surface: the near box is centred at 5 and its face is at 4.5. The reach
  // is inclusive, so 4.5 still hits and 4.4 misses.
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  EXPECT_EQ(hit.point, glm::vec3(0, 0, 4.5f));
  EXPECT_EQ(hit.normal, glm::vec3(0, 0, -1));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
  // A miss clears the collider left by the earlier hit, so a reused RaycastHit does not keep a
  // stale one.
  EXPECT_EQ(hit.collider, nullptr);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.5f));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
  // From inside the near one, the far one is the first met.
  ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
}

TEST_F(PhysicsTest, AQuerySeesCollidersWhereTheyAreNow) {
  GameObject* box = Volume("Box", {0, 0, 5});
  // No step runs between the move and the ray, so the answer must come from the present transform:
  // 8 - 0.5 = 7.5.
  box->transform()->SetLocalPosition({0, 0, 8});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_FLOAT_EQ(hit.distance, 7.5f);
}

TEST_F(PhysicsTest, ALinecastFindsWhatStandsBetweenTwoPoints) {
  Volume("Signal", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 8}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Signal");
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  // The segment ends at z = 4, before the face at 4.5; a linecast reaches no further than its
  // second point.
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4}, hit)) << "stops short";
  EXPECT_FALSE(Physics::Linecast({3, 0, 0}, {3, 0, 20}, hit)) << "passes beside";
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 0}, hit)) << "no length";
}

TEST_F(PhysicsTest, TriggersAreHitOrSkippedAsAsked) {
  Volume("Volume", {0, 0, 3});
  Box(Make("Wall", {0, 0, 6}), false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Volume");
  // The last argument leaves triggers out, so the ray passes through the nearer volume to the
  // solid wall. Without it, triggers are hit like any other collider.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, false));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 10}, hit, false));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
}

struct OffCase {
  std::string name;
  std::function<void(GameObject* parent, GameObject* box)> off;
  std::function<void(GameObject* parent, GameObject* box)> on;
};

TEST_F(PhysicsTest, ColliderTakingNoPartAreNeverHit) {
  const std::vector<OffCase> cases = {
      {"object deactivated", [](GameObject*, GameObject* b) { b->SetActive(false); },
       [](GameObject*, GameObject* b) { b->SetActive(true); }},
      {"parent deactivated", [](GameObject* p, GameObject*) { p->SetActive(false); },
       [](GameObject* p, GameObject*) { p->SetActive(true); }},
      {"collider disabled",
       [](GameObject*, GameObject* b) { b->GetComponent<BoxCollider>()->SetEnabled(false); },
       [](GameObject*, GameObject* b) { b->GetComponent<BoxCollider>()->SetEnabled(true); }},
  };
  GameObject* parent = Make("Parent", {0, 0, 0});
  GameObject* box = Make("Box", {0, 0, 5}, parent);
  Box(box, false);
  RaycastHit hit;
  // No step runs between switching and asking, so both changes must count at once. The hit after
  // each switch back shows that the miss came from that case alone.
  for (const OffCase& c : cases) {
    c.off(parent, box);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << c.name;
    c.on(parent, box);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << c.name;
  }
  GameObject::Destroy(box);
  // Destroying waits for the end of a frame, so one has to run before the ray can miss.
  Step();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "destroyed";
}

}  // namespace
}  // namespace ts
