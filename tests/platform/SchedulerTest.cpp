/*
 * Tests when timed calls and coroutine sequences run, in what order, and what ends them; the last
 * two tests check the time values themselves. In the scheduler tests components note what they do,
 * with the frame number, in a global journal; the test advances the engine by quarter-second
 * frames, and Take hands over the notes and empties the journal for the next check. A timed call
 * names its operation by text, so the component's class must be registered before Invoke can find
 * it, while a sequence is a coroutine handed to StartCoroutine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

using Strings = std::vector<std::string>;

// A quarter second is exact in float, so due frames can be worked out by hand.
constexpr float kStep = 0.25f;

// What the timers did, as "what@frame".
Strings journal;

// Swapping with an empty list clears the journal, so the next call returns just what was noted in
// between.
Strings Take() {
  Strings taken;
  taken.swap(journal);
  return taken;
}

// The frame number is 0 until the first frame runs, so work done right after setup reads like
// "tick@0".
void Note(const std::string& what) {
  journal.push_back(what + "@" + std::to_string(Time::frameCount()));
}

// Picks the wait WaitOn uses: game time, which the time scale slows or stops, real time, or the
// next frame.
enum class Clock { Game, Real, Frame };

// Timed calls and sequences that note what they do and when.
class Timer : public Component {
 public:
  void Horn() { Note("Horn"); }
  void Bell() { Note("Bell"); }
  void Lamp() { Note("Lamp"); }
  // Asks for a horn with no delay from inside a timed call.
  void Relay() {
    Note("Relay");
    Invoke("Horn", 0);
  }
  // Asks for itself again with no delay; must not spin within one frame.
  void Again() {
    Note("Again");
    Invoke("Again", 0);
  }
  // Registered, but Invoke has no way to supply its argument, which is the refusal it serves to
  // test.
  void Points(int) {}

  Sequence WaitOn(Clock clock, double seconds) {
    Note("waiting");
    // One co_await takes whichever wait the case asks for, so the three calls must yield a common
    // type.
    co_await (clock == Clock::Game   ? Wait(seconds)
              : clock == Clock::Real ? WaitRealtime(seconds)
                                     : NextFrame());
    Note("resumed");
  }
  // Runs until something stops it. The name is taken by value because the coroutine outlives the
  // call: a reference to the caller's temporary would dangle.
  Sequence Ticking(std::string name) {
    while (true) {
      Note(name);
      co_await NextFrame();
    }
  }
  Sequence Instant() {
    Note("instant");
    co_return;
  }
  // Stops every sequence of its component, itself included, either at once or a frame later.
  Sequence StopsAll(bool waitFirst) {
    // Without this wait the rest runs inside StartCoroutine; with it, inside the scheduler's pass
    // of the next frame.
    if (waitFirst) co_await NextFrame();
    Note("stopping");
    StopAllCoroutines();
    // Stopping does not cut a running body short: it goes on to its next co_await and is not
    // resumed from there.
    Note("still running until it waits");
    co_await NextFrame();
    Note("resumed after stop");
  }
  // Starts three more from inside the scheduler's pass.
  Sequence Outer() {
    co_await NextFrame();
    Note("outer");
    // StartCoroutine runs a new sequence up to its first wait before it returns, so a, b and c are
    // noted before the line after the loop.
    for (const char* name : {"a", "b", "c"}) StartCoroutine(Inner(name));
    Note("outer started them");
    co_await NextFrame();
    Note("outer resumed");
  }
  Sequence Inner(std::string name) {
    Note(name);
    co_await NextFrame();
    Note(name + " resumed");
  }

  static void Describe(ClassBuilder<Timer>& c) {
    c.TS_OPS(Timer, Horn, Bell, Lamp, Relay, Again, Points);
  }
};

// Reaches for a sibling timer while its object goes away, after that timer was torn down.
class Sweeper : public Component {
 public:
  Timer* timer = nullptr;
  void OnDestroy() override {
    // Neither request may leave a pending call or a running sequence behind, or the scheduler
    // would later reach a component that is gone.
    timer->Invoke("Horn", 0);
    timer->StartCoroutine(timer->Ticking("swept"));
  }
  static void Describe(ClassBuilder<Sweeper>&) {}
};

// Registered nowhere: it has no operations by name.
class Unregistered : public Component {};

class SchedulerTest : public EngineFixture {
 protected:
  SchedulerTest() : EngineFixture(kStep) {}

  void SetUp() override {
    // The log messages checked below use these registered names, not the C++ class names.
    Registry::Global().Register<Timer>("SchedulerTestTimer");
    Registry::Global().Register<Sweeper>("SchedulerTestSweeper");
    Restart();
  }
  void TearDown() override {
    // The base teardown goes first, so that anything noted during it is cleared too and does not
    // reach the next test.
    EngineFixture::TearDown();
    journal.clear();
  }

  // A fresh engine with one timer on an object that survives scene changes. The old engine goes
  // first: there is one engine at a time.
  void Restart() {
    // object_ and timer_ point into the old engine and are stale from here until they are set
    // again below.
    engine_.reset();
    journal.clear();
    StartEngine();
    object_ = engine_->scenes().persistentScene()->CreateObject("Signalbox");
    timer_ = object_->AddComponent<Timer>();
  }

  GameObject* object_ = nullptr;
  Timer* timer_ = nullptr;
};

TEST_F(SchedulerTest, TimedCallRunsInTheFirstFrameWhoseGameTimeReachesItsDueTime) {
  struct Case {
    double delay;
    int frame;
  };
  // After frame n game time is n * 0.25. A delay of 0.3 is not reached at 0.25 but is at 0.5, so
  // it runs in frame 2, while exactly 0.25 counts as reached in frame 1. A negative delay acts
  // like 0, and both still wait for the first frame.
  const Case cases[] = {{0, 1}, {-1, 1}, {0.25, 1}, {0.3, 2}, {0.5, 2}, {1.0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    Restart();
    timer_->Invoke("Horn", c.delay);
    Frames(c.frame - 1);
    EXPECT_TRUE(timer_->IsInvoking("Horn"));
    EXPECT_EQ(Take(), Strings{});
    Frames(1);
    EXPECT_FALSE(timer_->IsInvoking("Horn"));
    // The extra frames show that the call does not repeat.
    Frames(3);
    EXPECT_EQ(Take(), Strings{"Horn@" + std::to_string(c.frame)});
  }
}

TEST_F(SchedulerTest, CallsDueInOneFrameRunInDueOrderThenInTheOrderTheyWereAskedFor) {
  // All three fall due within frame 1. Horn was asked for second but is due earliest; Bell and
  // Lamp tie at 0.2 and keep their order.
  timer_->Invoke("Bell", 0.2);
  timer_->Invoke("Horn", 0.1);
  timer_->Invoke("Lamp", 0.2);
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"Horn@1", "Bell@1", "Lamp@1"}));
}

TEST_F(SchedulerTest, CancelEndsCallsByNameOrAllOfOneComponent) {
  auto* other = object_->AddComponent<Timer>();
  timer_->Invoke("Horn", 0.5);
  timer_->Invoke("Horn", 1.0);
  timer_->Invoke("Bell", 0.5);
  other->Invoke("Horn", 0.5);

  // Removes both horns of this timer at once, but not its bell or the other timer's horn.
  timer_->CancelInvoke("Horn");
  EXPECT_FALSE(timer_->IsInvoking("Horn"));
  EXPECT_TRUE(timer_->IsInvoking("Bell"));
  EXPECT_TRUE(timer_->IsInvoking());
  EXPECT_TRUE(other->IsInvoking("Horn"));
  Frames(4);
  EXPECT_EQ(Take(), (Strings{"Bell@2", "Horn@2"}));  // the horn is the other timer's

  timer_->Invoke("Horn", 0.25);
  timer_->Invoke("Lamp", 0.25);
  timer_->CancelInvoke();
  EXPECT_FALSE(timer_->IsInvoking());
  timer_->CancelInvoke("Bell");  // nothing pending: nothing happens
  Frames(2);
  EXPECT_EQ(Take(), Strings{});
  EXPECT_EQ(engine_->scheduler().pendingCalls(), 0);
}

TEST_F(SchedulerTest, TimeScaleZeroHoldsTimedCallsUntilTimeRunsAgain) {
  timer_->Invoke("Horn", 0.5);
  // Ten frames at scale 0 leave game time at 0. Two more at scale 1 bring it to 0.5, the due time,
  // hence frame 12.
  Time::SetTimeScale(0);
  Frames(10);
  EXPECT_EQ(Take(), Strings{});
  EXPECT_TRUE(timer_->IsInvoking("Horn"));
  Time::SetTimeScale(1);
  Frames(2);
  EXPECT_EQ(Take(), Strings{"Horn@12"});
}

TEST_F(SchedulerTest, TimedCallRunsWhileItsObjectIsInactiveOrItsComponentDisabled) {
  object_->SetActive(false);
  timer_->Invoke("Horn", 0.5);
  Frames(2);
  EXPECT_EQ(Take(), Strings{"Horn@2"});

  object_->SetActive(true);
  timer_->SetEnabled(false);
  // Asked for at game time 0.5, after frame 2, so it is due at 0.75, in frame 3.
  timer_->Invoke("Bell", 0.25);
  Frames(1);
  EXPECT_EQ(Take(), Strings{"Bell@3"});
}

TEST_F(SchedulerTest, TimedCallsEndWithTheirComponent) {
  timer_->Invoke("Horn", 0.5);
  // The horn would be due in frame 2, but the object is gone at the end of frame 1.
  GameObject::Destroy(object_);
  Frames(4);
  EXPECT_EQ(Take(), Strings{});
  EXPECT_EQ(engine_->scheduler().pendingCalls(), 0);
}

TEST_F(SchedulerTest, OperationWithoutARegisteredNameIsLoggedAndDropped) {
  struct Case {
    Component* owner;
    const char* operation;
    const char* logged;
  };
  auto* unregistered = object_->AddComponent<Unregistered>();
  // Invoke itself refuses these names, so the message is in the log before a frame runs.
  const Case cases[] = {
      {timer_, "Whistle", "SchedulerTestTimer has no operation \"Whistle\""},
      {timer_, "Points", "SchedulerTestTimer has no operation \"Points\" without argument"},
      {timer_, "", "SchedulerTestTimer has no operation \"\""},
      {unregistered, "Horn", "unregistered component has no operation \"Horn\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    Log::Clear();
    c.owner->Invoke(c.operation, 0);
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_FALSE(c.owner->IsInvoking());
  }
  EXPECT_EQ(engine_->scheduler().pendingCalls(), 0);
  Frames(1);
  EXPECT_EQ(Take(), Strings{});
}

TEST_F(SchedulerTest, ZeroDelayAskedForInsideATimedCallRunsNextFrame) {
  timer_->Invoke("Relay", 0);
  timer_->Invoke("Again", 0);
  Frames(3);
  // Again asks for itself in every frame and is put off to the next, giving one run a frame. Horn
  // precedes it in frame 2 because Relay asked first.
  EXPECT_EQ(Take(), (Strings{"Relay@1", "Again@1", "Horn@2", "Again@2", "Again@3"}));
}

TEST_F(SchedulerTest, WorkAskedOfAComponentAfterItsTeardownIsDropped) {
  // Added after the timer, so the timer is already torn down when this component's OnDestroy runs.
  object_->AddComponent<Sweeper>()->timer = timer_;
  GameObject::Destroy(object_);
  Frames(1);
  EXPECT_EQ(engine_->scheduler().pendingCalls(), 0);
  EXPECT_EQ(engine_->scheduler().runningSequences(), 0);
  Frames(2);
  EXPECT_EQ(Take(), Strings{});
}

TEST_F(SchedulerTest, SequencesWaitOnTheirOwnClock) {
  struct Case {
    const char* what;
    Clock clock;
    double seconds;
    float timeScale;
    int resumedFrame;  // 0: still waiting after eight frames
  };
  // Every sequence starts after frame 1, at game and real time 0.25.
  const Case cases[] = {
      {"game time", Clock::Game, 0.5, 1, 3},
      {"game time at half speed", Clock::Game, 0.5, 0.5f, 5},
      {"game time stands still", Clock::Game, 0.5, 0, 0},
      {"no game time still waits a frame", Clock::Game, 0, 1, 2},
      {"real time goes on", Clock::Real, 0.5, 0, 3},
      {"next frame", Clock::Frame, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Frames(1);
    // Set after frame 1, so the cases share a start at 0.25. Half a second of game time is then up
    // at 0.75: in frame 3 at full speed, but in frame 5 at half speed, where a frame adds 0.125.
    Time::SetTimeScale(c.timeScale);
    const int id = timer_->StartCoroutine(timer_->WaitOn(c.clock, c.seconds));
    EXPECT_NE(id, 0);
    EXPECT_EQ(Take(), Strings{"waiting@1"});  // ran at once, up to its wait
    Frames(7);
    EXPECT_EQ(Take(), c.resumedFrame == 0 ? Strings{}
                                          : Strings{"resumed@" + std::to_string(c.resumedFrame)});
    EXPECT_EQ(engine_->scheduler().runningSequences(), c.resumedFrame == 0 ? 1 : 0);
  }
}

TEST_F(SchedulerTest, SequenceThatNeverWaitsFinishesInsideStartCoroutine) {
  EXPECT_EQ(timer_->StartCoroutine(timer_->Instant()), 0);
  EXPECT_EQ(Take(), Strings{"instant@0"});
  EXPECT_EQ(engine_->scheduler().runningSequences(), 0);
}

TEST_F(SchedulerTest, StopAllCoroutinesFromInsideASequenceEndsItAtItsNextWait) {
  for (bool waitFirst : {false, true}) {
    SCOPED_TRACE(waitFirst ? "from the frame's pass" : "from its first run");
    Restart();
    timer_->StartCoroutine(timer_->Ticking("tick"));
    const int id = timer_->StartCoroutine(timer_->StopsAll(waitFirst));
    // Stopped in its first run, the sequence has ended before StartCoroutine returns, which gives
    // 0; one that waited first has an id.
    EXPECT_EQ(id == 0, !waitFirst);
    Frames(3);
    // Ticking was started first, so in the waiting case it still notes frame 1 before the stop
    // reaches it.
    const Strings expected =
        waitFirst ? Strings{"tick@0", "tick@1", "stopping@1", "still running until it waits@1"}
                  : Strings{"tick@0", "stopping@0", "still running until it waits@0"};
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(engine_->scheduler().runningSequences(), 0);
  }
}

TEST_F(SchedulerTest, SequenceStartsOthersThatRunAtOnceAndThenEachFrame) {
  timer_->StartCoroutine(timer_->Outer());
  Frames(3);
  // Sequences started during frame 1's pass are not resumed in that same pass. In frame 2 they
  // follow outer in the order they were started.
  EXPECT_EQ(Take(), (Strings{"outer@1", "a@1", "b@1", "c@1", "outer started them@1",
                             "outer resumed@2", "a resumed@2", "b resumed@2", "c resumed@2"}));
  EXPECT_EQ(engine_->scheduler().runningSequences(), 0);
}

TEST_F(SchedulerTest, DeactivatingTheObjectEndsItsSequencesForGood) {
  timer_->StartCoroutine(timer_->Ticking("tick"));
  Frames(1);
  // A timed call outlives deactivation, but a sequence is ended by it, and activating the object
  // again does not bring it back.
  object_->SetActive(false);
  Frames(2);
  object_->SetActive(true);
  Frames(2);
  EXPECT_EQ(Take(), (Strings{"tick@0", "tick@1"}));
  EXPECT_EQ(engine_->scheduler().runningSequences(), 0);
}

TEST_F(SchedulerTest, DisablingTheComponentLeavesItsSequencesRunning) {
  timer_->StartCoroutine(timer_->Ticking("tick"));
  timer_->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"tick@0", "tick@1"}));
}

TEST_F(SchedulerTest, DestroyingTheComponentEndsItsSequences) {
  timer_->StartCoroutine(timer_->Ticking("tick"));
  GameObject::Destroy(object_);
  Frames(3);
  // The destroy takes effect at the end of frame 1, after that frame's pass.
  EXPECT_EQ(Take(), (Strings{"tick@0", "tick@1"}));
  EXPECT_EQ(engine_->scheduler().runningSequences(), 0);
}

TEST_F(SchedulerTest, SequenceOnAnInactiveObjectIsRefused) {
  object_->SetActive(false);
  // The sequence is created, but its body must not start: the empty journal below shows that not
  // even its first note was written.
  EXPECT_EQ(timer_->StartCoroutine(timer_->Ticking("tick")), 0);
  EXPECT_TRUE(Logged("inactive"));
  object_->SetActive(true);
  Frames(2);
  EXPECT_EQ(Take(), Strings{});
}

TEST_F(SchedulerTest, StopCoroutineStopsJustTheSequenceWithThatId) {
  const int a = timer_->StartCoroutine(timer_->Ticking("a"));
  const int b = timer_->StartCoroutine(timer_->Ticking("b"));
  ASSERT_NE(a, b);
  timer_->StopCoroutine(a);
  // Stopping an id a second time, or stopping 0, must leave b running.
  timer_->StopCoroutine(a);
  timer_->StopCoroutine(0);
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"a@0", "b@0", "b@1"}));
  EXPECT_EQ(engine_->scheduler().runningSequences(), 1);
}

using TimeTest = EngineFixture;

TEST_F(TimeTest, SmoothedFrameTimeOfASteadyStepIsThatStep) {
  for (float step : {1.0f / 60.0f, 1.0f / 30.0f, 0.25f}) {
    SCOPED_TRACE(step);
    Engine& engine = StartEngine();
    for (int frame = 1; frame <= 30; ++frame) {
      engine.Frame(step);
      // Compared exactly: 1/60 has no exact float form, so an average that gathered rounding
      // errors over the 30 frames would fail here.
      ASSERT_EQ(Time::smoothDeltaTime(), step) << "frame " << frame;
    }
  }
}

TEST_F(TimeTest, GameTimeFollowsTheScaleAndAStallAndRealTimeFollowsTheStep) {
  struct Case {
    float scale;
    float step;
    float gameDelta;
  };
  // The game delta is the step, cut to kMaximumDeltaTime, times the scale. The cut comes first, so
  // scale 2 with a step of 2.0 gives twice the maximum.
  const Case cases[] = {
      {1, 0.25f, 0.25f},
      {0.5f, 0.25f, 0.125f},
      {0, 0.25f, 0},
      {-2, 0.25f, 0},                           // refused: kept at 0
      {1, 2.0f, TimeState::kMaximumDeltaTime},  // a stall covers at most a third of a second
      {2, 2.0f, 2 * TimeState::kMaximumDeltaTime}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", step " << c.step);
    Engine& engine = StartEngine();
    Time::SetTimeScale(c.scale);
    engine.Frame(c.step);
    // The second equal frame shows that the totals add up; real time takes the full step even in a
    // stall.
    engine.Frame(c.step);
    EXPECT_FLOAT_EQ(Time::deltaTime(), c.gameDelta);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.step);
    EXPECT_DOUBLE_EQ(Time::time(), 2.0 * c.gameDelta);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 2.0 * c.step);
    EXPECT_EQ(Time::timeScale(), std::max(c.scale, 0.0f));
  }
}

}  // namespace
}  // namespace ts
