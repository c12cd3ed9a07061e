/*
 * Runs short play scripts from their text to their end and compares the exit code, what reached
 * stderr and, in places, the number of frames. `Run` starts a new engine on a temporary data
 * directory, parses the script, plays it and returns a ScriptOutcome; the engine stays in the
 * fixture, so a test can still read its clock and scenes afterwards. PlayGauge is the probe:
 * scenes give it values, and scripts read its fields and call its operations. The log and the
 * stored settings are reached through static calls and can outlast an engine, so `Run` resets both
 * before each start.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayRunnerCases.h"
#include "app/Components.h"
#include "app/PlayRunner.h"
#include "gameplay/MapManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// A component for scripts to look at: a field of each kind, a frame counter, the stored setting
// "laps" as it was when it woke, and operations that log a line and set the time scale.
class PlayGauge : public Component {
 public:
  // The Yard scene overrides `reading`, `count`, `on`, `title` and `lamp` for its gauge; `stopped`
  // keeps its default, and the scripts that expect false there rely on it.
  float reading = 0;
  int count = 0;
  bool on = false;
  bool stopped = false;
  std::string title;
  int frames = 0;
  // -1 stands both for "has not woken yet" and for "no such setting", since Awake passes the same
  // value as its fallback.
  int seenPref = -1;
  GameObject* lamp = nullptr;

  // Read once, at waking, so the field shows whether a `set` before the scene took effect in time:
  // `set int laps 7` and then `scene Yard` must leave 7 here, not -1.
  void Awake() override { seenPref = Prefs::GetInt("laps", -1); }
  // Goes up by one per frame, which lets a script wait for an exact number: `until value
  // PlayGauge.frames >= 10` ends with 10 here and 10 in the engine's own frame count.
  void Update() override { ++frames; }
  // Gives scripts a log line of known text for the `log`, `nolog` and `logs` conditions, and for
  // `Logged` to find after the run.
  void Say(const std::string& text) { Log::Write(text); }
  // A scale of 0 stops game time while frames go on, which the timeout test needs to tell real
  // seconds from game seconds.
  void SetScale(float scale) { Time::SetTimeScale(scale); }

  // Scripts and scene JSON reach the gauge by the names given here. A name that is not among them,
  // such as `PlayGauge.nothing`, is answered with "has no member", so a new field that scripts
  // should read has to be added to the list.
  static void Describe(ClassBuilder<PlayGauge>& c) {
    c.TS_FIELDS(PlayGauge, reading, count, on, stopped, title, frames, seenPref, lamp);
    c.TS_OPS(PlayGauge, Say, SetScale);
  }
};

// Keeps one data directory per test and replaces the engine on every `Run`, so the cases of a
// table cannot influence each other through scenes, settings or log lines.
class PlayRunnerTest : public EngineFixture {
 protected:
  // The classes are registered before any scene is loaded, because scene JSON names its components
  // by their registered names; "PlayGauge" here must match the "class" entries below.
  void SetUp() override {
    RegisterAllComponents();
    Registry::Global().Register<PlayGauge>("PlayGauge");
    fs::create_directories(data_.path() / "scenes");
    // The scene a script gets when it runs frames without a `scene` command; scripts also know it
    // as scene 0. Its title "boot" tells its gauge from the one in Yard, titled "cab".
    WriteScene("Splash", R"({"objects": [
      {"name": "Boot", "components": [{"class": "PlayGauge", "title": "boot"}]}]})");
    // One gauge, two labels: "Text" alone names no single instance.
    WriteScene("Yard", R"({"objects": [
      {"name": "Cab", "components": [
        {"class": "PlayGauge", "reading": 2.5, "count": 3, "on": true, "title": "cab",
         "lamp": "Depot/Sign"},
        {"class": "Text", "text": "Hello"}]},
      {"name": "Depot", "children": [
        {"name": "Sign", "components": [{"class": "Text", "text": "Stop"}]}]}]})");
  }

  // The base tears down first and the stored settings are detached after it. `Run` keeps the same
  // order, dropping the engine before the settings, and also leaves nothing in place for the next
  // test.
  void TearDown() override {
    EngineFixture::TearDown();
    Prefs::Use(nullptr);
  }

  // A test that needs a scene of its own writes it before `Run`, which starts the engine on this
  // directory.
  void WriteScene(const std::string& name, const std::string& text) {
    data_.WriteScene(name, text);
  }

  // Runs `text` as test.play on a fresh engine with empty stored settings.
  ScriptOutcome Run(const std::string& text,
                    std::function<std::vector<std::string>(bool help)> layout = {}) {
    // The old engine goes first, so whatever its end writes to the log is wiped with the rest.
    // Without these resets a `laps` of 3 or a line "horn one" from one case would still be there
    // for the next, and conditions such as `pref laps missing` or `nolog "horn"` would depend on
    // the order of the table.
    engine_.reset();
    Prefs::Use(nullptr);
    Log::Clear();
    StartEngine(data_.str());
    auto parsed = ParsePlayScript("test.play", text);
    // -1 is neither of the codes the tables accept (0 and 1), so a script that does not parse
    // fails its case whichever way the case should end, and the parser's message shows up in the
    // comparison.
    if (auto* error = std::get_if<std::string>(&parsed)) return {-1, "parse error: " + *error};
    // The runner lives only for this call and works on the fixture's engine, so what the script
    // did to the engine can still be examined after it returns.
    PlayRunner runner(*engine_, std::get<PlayScript>(std::move(parsed)));
    runner.layout = std::move(layout);
    // Capturing starts after the engine is up and the script parsed, so `printed` holds just what
    // the run itself wrote. gtest allows one stderr capture at a time; the matching
    // GetCapturedStderr has to be reached before another begins.
    testing::internal::CaptureStderr();
    const int code = runner.Run();
    // The frame count belongs to an engine started for this run, so a case can state it as an
    // absolute number.
    return {code, testing::internal::GetCapturedStderr(), engine_->time().frameCount};
  }

  // The `ts::` is needed: inside the class the member hides the function template of the same
  // name, and an unqualified call would find only this one.
  void ExpectOutcomes(const std::vector<ScriptCase>& cases) {
    ts::ExpectOutcomes(cases, [this](const std::string& script) { return Run(script); });
  }

  // Compares whole lines, unlike `expect log`, where "horn" matches "horn one". It looks through
  // the entire log, whatever the script's conditions have already consumed.
  bool Logged(const std::string& text) const {
    const auto& lines = Log::Lines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }

  // Belongs to the fixture rather than to `Run`, so the scenes written in SetUp are there for each
  // engine a test starts.
  TempData data_{"runner"};
};

// Scripts that differ in one line after "scene Yard", from {line, failure} pairs: a failure is that
// line's message ("" when every expectation holds).
std::vector<ScriptCase> OnYard(const std::vector<std::pair<std::string, std::string>>& lines) {
  std::vector<ScriptCase> cases;
  for (const auto& [line, failure] : lines) {
    cases.push_back(
        {line, "scene Yard\n" + line + "\n", failure.empty() ? "" : "test.play:2: " + failure});
  }
  return cases;
}

TEST_F(PlayRunnerTest, ConditionsHoldOrFailWithWhatWasExpectedAndWhatWasThere) {
  // Cab and Depot/Sign each carry a Text, so the bare class name matches two instances. The same
  // message is expected with and without `not`.
  const std::string ambiguous = "2 running Text components; name one as path/to/object:Text";
  // The numbers compared are those of the Cab gauge: count 3, reading 2.5. Equality allows a small
  // difference: 3.00005, off by 0.00005, passes as 3, while 3.001, off by 0.001, does not. The
  // message repeats the condition as written and then tells what was found, so a change to the
  // wording of either half shows up here.
  ExpectOutcomes(OnYard({
      {"expect scene Yard", ""},
      {"expect scene 0", "expected scene 0, got scene Yard"},
      {"expect value PlayGauge.count 3", ""},
      {"expect value PlayGauge.count == 3", ""},
      {"expect value PlayGauge.count 3.00005", ""},
      {"expect value PlayGauge.count 3.001", "expected value PlayGauge.count 3.001, got 3"},
      {"expect value PlayGauge.count != 4", ""},
      {"expect value PlayGauge.count != 3", "expected value PlayGauge.count != 3, got 3"},
      {"expect value PlayGauge.count < 4", ""},
      {"expect value PlayGauge.count < 3", "expected value PlayGauge.count < 3, got 3"},
      {"expect value PlayGauge.count > 2", ""},
      {"expect value PlayGauge.count > 3", "expected value PlayGauge.count > 3, got 3"},
      {"expect value PlayGauge.count <= 3", ""},
      {"expect value PlayGauge.count <= 2", "expected value PlayGauge.count <= 2, got 3"},
      {"expect value PlayGauge.count >= 3", ""},
      {"expect value PlayGauge.count >= 4", "expected value PlayGauge.count >= 4, got 3"},
      {"expect value PlayGauge.reading 2.5", ""},
      {"expect value PlayGauge.on true", ""},
      {"expect value PlayGauge.on false", "expected value PlayGauge.on false, got true"},
      {"expect value PlayGauge.on != false", ""},
      {"expect value PlayGauge.stopped false", ""},
      {"expect value PlayGauge.stopped != true", ""},
      {"expect value PlayGauge.stopped true", "expected value PlayGauge.stopped true, got false"},
      // A boolean is not a number, whatever the number.
      {"expect value PlayGauge.stopped 1", "expected value PlayGauge.stopped 1, got false"},
      {"expect value PlayGauge.stopped 0", "expected value PlayGauge.stopped 0, got false"},
      {"expect value PlayGauge.count true", "expected value PlayGauge.count true, got 3"},
      {"expect value PlayGauge.title 3", "expected value PlayGauge.title 3, got \"cab\""},
      {"expect text PlayGauge.title \"cab\"", ""},
      {"expect text Cab:Text.text \"Hello\"", ""},
      {"expect text Depot/Sign:Text.text \"Stop\"", ""},
      {"expect value Cab:PlayGauge.count 3", ""},
      {"expect text Cab:Text.text \"Bye\"", "expected text Cab:Text.text \"Bye\", got \"Hello\""},
      {"expect text Text.text \"Hello\"", "expected text Text.text \"Hello\", got " + ambiguous},
      // Several instances are an error, not a false condition that `not` would turn into a pass.
      {"expect not text Text.text \"Bye\"",
       "expected not text Text.text \"Bye\", got " + ambiguous},
      {"expect value PlayGauge.nothing 1",
       "expected value PlayGauge.nothing 1, got object \"Cab\" has no member \"nothing\""},
      {"expect active Signal.lamp",
       "expected active Signal.lamp, got no component class \"Signal\""},
      {"expect value Depot/Shed:PlayGauge.count 3",
       "expected value Depot/Shed:PlayGauge.count 3, got no object at \"Depot/Shed\""},
      {"expect value Depot:PlayGauge.count 3",
       "expected value Depot:PlayGauge.count 3, got object \"Depot\" has no PlayGauge"},
      {"expect value PlayGauge.title[99999999999] 1",
       "expected value PlayGauge.title[99999999999] 1, got \"PlayGauge.title[99999999999]\" is "
       "not a field path"},
      // What is not there makes a condition false, so its negation holds.
      {"expect not value PlayGauge.nothing 1", ""},
      {"expect timescale 1", ""},
      {"expect timescale < 1", "expected timescale < 1, got timescale 1"},
      // A new engine starts at the default preset.
      {"expect quality 3", ""},
      {"expect quality 4", "expected quality 4, got quality 3 (High)"},
      // The simulated ad network: nothing on show and nothing asked for yet.
      {"expect advert rewarded", "expected advert rewarded, got no advert"},
      {"expect not advert interstitial", ""},
      {"expect banner mrec", "expected banner mrec, got not visible"},
      {"expect loads inter-high 0", ""},
      {"expect shown inter-high > 0", "expected shown inter-high > 0, got 0"},
      {"ads close", ""},
  }));
}

TEST_F(PlayRunnerTest, ScriptsOfLogsStoredSettingsAndTimeScale) {
  ExpectOutcomes({
      {"log lines in order", R"(scene Yard
call PlayGauge.Say "horn one"
call PlayGauge.Say bell
call PlayGauge.Say "horn two"
expect log "horn"
expect log "bell"
expect log "horn two")",
       ""},
      {"a matched line is consumed", R"(scene Yard
call PlayGauge.Say "horn one"
call PlayGauge.Say bell
call PlayGauge.Say "horn two"
expect log "bell"
expect log "horn"
expect log "horn")",
       "test.play:7: expected log \"horn\", got no such line"},
      {"the same line does not match twice", R"(scene Yard
call PlayGauge.Say horn
expect log "horn"
expect log "horn")",
       "test.play:4: expected log \"horn\", got no such line"},
      {"nolog before and after the line", R"(scene Yard
expect nolog "horn"
call PlayGauge.Say horn
expect nolog "horn")",
       "test.play:4: expected nolog \"horn\", got the line \"horn\""},
      {"nolog after the line was consumed", R"(scene Yard
call PlayGauge.Say horn
expect log "horn"
expect nolog "horn")",
       ""},
      {"stored settings after set and delete", R"(set int laps 3
expect pref int laps 3
set float grade 1.5
expect pref float grade 1.5
set string driver Ada
expect pref string driver Ada
expect pref guard missing
delete laps
expect pref laps missing)",
       ""},
      {"wrong stored int", "set int laps 3\nexpect pref int laps 4",
       "test.play:2: expected pref int laps 4, got 3"},
      {"stored key present", "set int laps 3\nexpect pref laps missing",
       "test.play:2: expected pref laps missing, got present"},
      {"stored string never set", "expect pref string driver Ada",
       "test.play:1: expected pref string driver Ada, got \"\""},
      {"time scale set by a call", R"(scene Yard
call PlayGauge.SetScale 0.5
expect timescale 0.5
expect timescale < 1
expect timescale >= 0.5
expect timescale 1)",
       "test.play:6: expected timescale 1, got timescale 0.5"},
      {"settings before the scene are there when it wakes", R"(set int laps 7
scene Yard
expect value PlayGauge.seenPref 7)",
       ""},
      {"without a scene command the game starts at the splash", R"(set int laps 7
frames 1
expect scene Splash
expect scene 0
expect text PlayGauge.title "boot"
expect value PlayGauge.seenPref 7)",
       ""},
      {"commands before the first frame command find no scene", R"(call PlayGauge.Say early
scene Yard)",
       "test.play:1: cannot call PlayGauge.Say: no running PlayGauge"},
  });
}

TEST_F(PlayRunnerTest, ValuesCompareWithOtherNamesAndLogLinesAreCounted) {
  // Yard gives 2.5 for `reading` and 3 for `count`, so the first two comparisons hold and `==`
  // fails with both sides in the message, "got 3 against 2.5". A missing name on the right makes
  // the condition false just as one on the left does, so its negation passes. `logs` counts from
  // the start of the run: after `log "horn two"` has consumed everything, "horn" still counts 2
  // lines and "bell" 1.
  ExpectOutcomes({
      {"a number against another", R"(scene Yard
expect value PlayGauge.reading < PlayGauge.count
expect value PlayGauge.count >= PlayGauge.count
expect value PlayGauge.count == PlayGauge.reading)",
       "test.play:4: expected value PlayGauge.count == PlayGauge.reading, got 3 against 2.5"},
      {"a boolean against another", R"(scene Yard
expect value PlayGauge.on != PlayGauge.stopped
expect value PlayGauge.on PlayGauge.stopped)",
       "test.play:3: expected value PlayGauge.on PlayGauge.stopped, got true against false"},
      {"a boolean is not a number", R"(scene Yard
expect value PlayGauge.on PlayGauge.count)",
       "test.play:2: expected value PlayGauge.on PlayGauge.count, got true against 3"},
      {"the other name is missing", R"(scene Yard
expect not value PlayGauge.count PlayGauge.nothing
expect value PlayGauge.count PlayGauge.nothing)",
       "test.play:3: expected value PlayGauge.count PlayGauge.nothing, got object \"Cab\" has no "
       "member \"nothing\""},
      {"counts since the start, whatever log consumed", R"(scene Yard
expect logs "horn" 0
call PlayGauge.Say "horn one"
call PlayGauge.Say bell
call PlayGauge.Say "horn two"
expect log "horn two"
expect logs "horn" 2
expect logs "horn" >= 1
expect logs "bell" < 2
expect logs "horn" 3)",
       "test.play:10: expected logs \"horn\" 3, got 2 lines"},
  });
}

TEST_F(PlayRunnerTest, ActivateSwitchesAnObjectByPathOrByTheFieldThatHoldsIt) {
  // With Cab inactive its gauge no longer answers to `PlayGauge.count`, so only the path can bring
  // it back; that is why a path has to find inactive objects. `lamp` holds the object at
  // Depot/Sign, so a switch made by path can be read through the field. A field that holds
  // something else is refused with its value, as with `count` and its 3.
  ExpectOutcomes({
      {"by path, even while inactive", R"(scene Yard
activate Cab false
expect not value PlayGauge.count 3
activate Cab true
expect value PlayGauge.count 3
activate Depot/Sign false
expect inactive PlayGauge.lamp)",
       ""},
      {"by field", R"(scene Yard
activate PlayGauge.lamp false
expect inactive PlayGauge.lamp
activate PlayGauge.lamp true
expect active PlayGauge.lamp)",
       ""},
      {"no such object", "scene Yard\nactivate Depot/Shed true",
       "test.play:2: no object \"Depot/Shed\" in the loaded scenes"},
      {"a field that holds no object", "scene Yard\nactivate PlayGauge.count true",
       "test.play:2: PlayGauge.count is 3, not an object"},
  });
}

// The map's hint names the parking volume, which the train destroys on standing in it: the field
// reads as missing from then on, and opening and closing the map passes it by.
TEST_F(PlayRunnerTest, AFieldNamingAnObjectThatTheGameDestroyedReadsAsMissing) {
  // Neither the train nor the parking volume is given a position, so their boxes of 2 and 4 units
  // overlap without anything having to move.
  WriteScene("Siding", R"({"objects": [
    {"name": "Train", "components": [
      {"class": "TrainWorking"}, {"class": "Rigidbody", "isKinematic": true},
      {"class": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
    {"name": "Parking", "tag": "parking", "components": [
      {"class": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]},
    {"name": "Map", "components": [{"class": "MapManager", "mapHint": "Parking"}]}]})");
  // The first `expect active` proves that the hint was there to begin with; otherwise the later
  // `not active` would also hold for a field that had never been filled. Opening and closing the
  // map then has to work with the hint gone, seen by the time scale going to 0 and back to 1.
  const ScriptOutcome outcome = Run(R"(scene Siding
expect active MapManager.mapHint
frames 10
expect log "LevelComplete"
expect not active MapManager.mapHint
call MapManager.zoom
expect timescale 0
call MapManager.Cancle
expect timescale 1)");
  EXPECT_EQ(outcome.code, 0) << outcome.printed;
  // The engine outlives the script, so the field itself can be checked: it has to be null, not
  // merely reported as missing by the condition.
  GameObject* map = engine_->scenes().activeScene()->FindPath("Map");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetComponent<MapManager>()->mapHint, nullptr);
}

TEST_F(PlayRunnerTest, FailedExpectationStopsTheScriptThere) {
  // Two traces would betray a runner that carried on: the line "after" in the log, and five frames
  // on the clock. The count of 0 also shows that `scene Yard` makes no frame by itself.
  const ScriptOutcome outcome = Run(R"(scene Yard
expect value PlayGauge.count 4
call PlayGauge.Say after
frames 5)");
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.printed, "test.play:2: expected value PlayGauge.count 4, got 3\n");
  EXPECT_FALSE(Logged("after"));
  EXPECT_EQ(engine_->time().frameCount, 0);
}

TEST_F(PlayRunnerTest, LayoutReportsEveryFaultOnALineOfItsOwnAndStopsThere) {
  // Declared before the lambda that holds it by reference and read after the run: one entry per
  // `layout` command, with the value of its `help` flag.
  std::vector<bool> asked;
  const auto check = [&](bool help) {
    // Recorded before the size is tested, so the size is 1 during the first call, which reports no
    // faults, and 2 during the second, which reports two.
    asked.push_back(help);
    return asked.size() == 1
               ? std::vector<std::string>{}
               : std::vector<std::string>{"at 4:3: Canvas/A: small", "at 4:3: B: cut"};
  };
  const ScriptOutcome outcome = Run(R"(scene Yard
layout "the yard"
layout "the yard" help
call PlayGauge.Say after)",
                                    check);
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(
      outcome.printed,
      "test.play:3: layout of the yard: 2 faults\n  at 4:3: Canvas/A: small\n  at 4:3: B: cut\n");
  EXPECT_EQ(asked, (std::vector<bool>{false, true}));
  EXPECT_FALSE(Logged("after"));
  // No layout function is passed here, so the runner's `layout` is empty and the command fails
  // with a message instead of counting as passed. Only the start of that message is compared.
  const ScriptOutcome noFont = Run("scene Yard\nlayout yard");
  EXPECT_EQ(noFont.code, 1);
  EXPECT_NE(noFont.printed.find("test.play:2: layout (it measures text with the window's font)"),
            std::string::npos)
      << noFont.printed;
}

TEST_F(PlayRunnerTest, UntilRunsFramesUntilTheConditionHoldsButNotOnSeveralInstances) {
  // The condition is tested after each frame, so the wait ends at exactly 10 frames, well before
  // its timeout. The ambiguous name has to fail with 0 frames made, although 5 seconds were
  // allowed.
  ExpectOutcomes({
      {"the condition comes to hold", R"(scene Yard
until value PlayGauge.frames >= 10 timeout 1
expect value PlayGauge.frames 10)",
       "", 10},
      // Waiting cannot make an ambiguous name single: it fails at once.
      {"several instances", "scene Yard\nuntil text Text.text \"Bye\" timeout 5\n",
       "test.play:2: expected text Text.text \"Bye\", got 2 running Text components; name one as "
       "path/to/object:Text",
       0},
  });
}

TEST_F(PlayRunnerTest, UntilFailsAfterItsTimeoutInRealSecondsNamingTheCondition) {
  // Both cases give up after the same real time and differ only in how far game time came.
  struct Case {
    const char* what;
    const char* before;  // a line before the until
    double gameTime;     // game time when it gave up
  };
  for (const Case& c : {Case{"normal time", "frames 0", 0.5},
                        Case{"time stopped", "call PlayGauge.SetScale 0", 0}}) {
    SCOPED_TRACE(c.what);
    // At the default step, 30 frames take the 0.5 s, or 1/60 s each; 1000 frames would need more
    // than 16 s, so the condition cannot come true in time. With a scale of 0 the gauge still
    // reaches 30, because frames go on while game time stands still.
    const ScriptOutcome outcome = Run(std::string("scene Yard\n") + c.before +
                                      "\nuntil value PlayGauge.frames >= 1000 timeout 0.5\n"
                                      "call PlayGauge.Say after\n");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.printed,
              "test.play:3: expected value PlayGauge.frames >= 1000 within 0.5 s, got 30\n");
    // The clock is a sum of 30 steps and need not come to exactly 0.5, hence the tolerance.
    EXPECT_NEAR(engine_->time().unscaledTime, 0.5, 1e-4);
    EXPECT_NEAR(engine_->time().time, c.gameTime, 1e-4);
    EXPECT_FALSE(Logged("after"));
  }
}

}  // namespace
}  // namespace ts
