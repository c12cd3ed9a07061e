/*
 * Plays scripts that work on-screen controls by operation, object, key or raw pointer, and checks
 * which calls reached a recorder that the controls are wired to. Each run loads the scene Cab anew
 * on the fixture's single engine, so controls hidden by one script are back for the next. A test
 * calls `Run` and then `Calls` for the recorded operations, or compares `message_` when the script
 * should stop. One test also records a run to a file and compares the lines written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <variant>

#include "../platform/SceneFixture.h"
#include "PlayRunnerCases.h"
#include "app/InputRecorder.h"
#include "app/PlayRunner.h"
#include "app/PlayScript.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace ts {
namespace {

// A canvas with a horn button under a lock image, a gear button in the open, a brake pedal and a
// lever; everything is wired to the recorder. A speaker and an animator sit beside it.
constexpr const char* kCab = R"(
  {"name": "Receiver", "components": [{"class": "TestRecorder"}, {"class": "AudioSource", "clip": "horn"},
                                      {"class": "Animator"}]},
  {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
    {"name": "Horn", "components": [{"class": "RectTransform", "anchoredPosition": [-300, 0]},
      {"class": "Button", "onClick": [{"op": "Word", "target": "Receiver", "arg": "horn"}]}]},
    {"name": "Lock", "components": [{"class": "RectTransform", "anchoredPosition": [-300, 0]},
      {"class": "Image", "raycastTarget": true}]},
    {"name": "Gear1", "components": [{"class": "RectTransform", "anchoredPosition": [0, 200]},
      {"class": "Button", "onClick": [{"op": "Number", "target": "Receiver", "arg": 1}]}]},
    {"name": "Gear2", "components": [{"class": "RectTransform", "anchoredPosition": [200, 200]},
      {"class": "Button", "onClick": [{"op": "Number", "target": "Receiver", "arg": 2}]}]},
    {"name": "Brake", "components": [{"class": "RectTransform", "anchoredPosition": [300, 0]},
      {"class": "PointerEvents", "onPointerDown": [{"op": "Note", "target": "Receiver"}],
                                 "onPointerUp": [{"op": "Word", "target": "Receiver", "arg": "off"}]}]},
    {"name": "Lever", "components": [{"class": "RectTransform"},
      {"class": "Slider", "maxValue": 4, "wholeNumbers": true,
       "onValueChanged": [{"op": "Number", "target": "Receiver"}],
       "onPointerDown": [{"op": "Object", "target": "Receiver"}]}]}
  ]})";

// Unlike the fixture of the other runner tests, this one keeps its engine across runs; what starts
// afresh is the scene, through the `scene Cab` that `Run` puts in front.
class PlayRunnerWidgetsTest : public SceneFixture {
 protected:
  // kCab holds only the items of the list, so the enclosing object and its "objects" array are
  // added here.
  void SetUp() override {
    SceneFixture::SetUp();
    Write("scenes/Cab.json", std::string("{\"objects\": [") + kCab + "]}");
  }

  // Runs the lines after "scene Cab"; returns the runner's result and keeps its message. With
  // `input`, the runner takes its input through it.
  int Run(const std::string& lines, PlayerInput* input = nullptr) {
    auto parsed = ParsePlayScript("cab.play", "scene Cab\n" + lines);
    if (auto* error = std::get_if<std::string>(&parsed)) {
      // ADD_FAILURE does not end the test; the -1 then also differs from the 0 or 1 that the
      // callers expect.
      ADD_FAILURE() << *error;
      return -1;
    }
    PlayRunner runner(*engine_, std::get<PlayScript>(std::move(parsed)));
    // Given to the runner before it runs. The runner uses the caller's object, so `input` has to
    // live until this function returns.
    if (input != nullptr) runner.UseInput(*input);
    testing::internal::CaptureStderr();
    const int result = runner.Run();
    // Overwritten by each run, so a test reads the message before it starts the next one.
    message_ = testing::internal::GetCapturedStderr();
    return result;
  }
  // Each case's lines after "scene Cab", on the one engine of the fixture.
  void ExpectOutcomes(const std::vector<ScriptCase>& cases) {
    // The frame count is that of the shared engine and so not the count of one script; the cases
    // in these tables leave `frames` at -1, which skips that check.
    ts::ExpectOutcomes(cases, [this](const std::string& lines) {
      const int code = Run(lines);
      return ScriptOutcome{code, message_, engine_->time().frameCount};
    });
  }
  // Entries read like "Number(2.00)" or "Word(horn)": the operation and its argument as the
  // recorder received them, in the order of the calls.
  std::vector<std::string> Calls() { return Get<Recorder>("Receiver")->Take(); }

  std::string message_;
};

TEST_F(PlayRunnerWidgetsTest, PressClicksTheControlWiredToTheOperationAndArgument) {
  // Both gear buttons are wired to Number, so only the argument tells them apart; pressing 2
  // before 1 shows that it is the argument that chooses and not the order in the scene.
  EXPECT_EQ(Run("press Number 2\npress Number 1\n"), 0) << message_;
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Number(2.00)", "Number(1.00)"}));
}

TEST_F(PlayRunnerWidgetsTest, APressOnACoveredButtonLandsOnWhatCoversIt) {
  // Horn and Lock have the same anchored position, and Lock comes later among the siblings with a
  // raycast target. The first press therefore lands on the lock: it calls nothing but is no error.
  // Once the lock is hidden, the same press reaches the horn, so one Word(horn) is recorded for
  // two presses.
  EXPECT_EQ(Run("press Word horn\n"
                "call Receiver:TestRecorder.Hide Canvas/Lock\n"
                "press Word horn\n"),
            0)
      << message_;
  EXPECT_EQ(Calls(), std::vector<std::string>{"Word(horn)"});
}

TEST_F(PlayRunnerWidgetsTest, APressWithNoShownControlFailsNamingTheOperation) {
  ExpectOutcomes({
      {"no control", "press Honk\n", "cab.play:2: no active control wired to Honk"},
      {"no control with that argument", "press Number 3\n",
       "cab.play:2: no active control wired to Number 3"},
      {"the control hidden",
       "call Receiver:TestRecorder.Hide Canvas/Gear1\npress Number 2\npress Number 1\n",
       "cab.play:4: no active control wired to Number 1"},
  });
}

TEST_F(PlayRunnerWidgetsTest, DownHoldsTheBrakeWhileTheLeverSlidesThenUpLetsGoEvenIfHidden) {
  // The slider takes whole numbers up to 4, so 2.6 becomes 3, and -8 is held at 0. Each slide
  // first presses the lever, giving Object(Lever), and then reports its new value. Note() appears
  // once and no Word(off) follows, so the brake stays held while the lever is worked.
  EXPECT_EQ(Run("down Note\n"
                "slide Canvas/Lever:Slider.gameObject 2.6\n"
                "expect value Canvas/Lever:Slider.value == 3\n"
                "slide Canvas/Lever:Slider.gameObject -8\n"
                "expect value Canvas/Lever:Slider.value == 0\n"),
            0)
      << message_;
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Note()", "Object(Lever)", "Number(3.00)",
                                               "Object(Lever)", "Number(0.00)"}));
}

TEST_F(PlayRunnerWidgetsTest, UpReachesAControlHiddenAfterItsDown) {
  EXPECT_EQ(Run("down Note\n"
                "call Receiver:TestRecorder.Hide Canvas/Brake\n"
                "up Note\n"
                "up Note\n"),
            1);
  EXPECT_EQ(message_, "cab.play:5: no active control wired to Note\n");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Note()", "Word(off)"}));
}

TEST_F(PlayRunnerWidgetsTest, SlideNeedsAShownSlider) {
  // The brake exists but has no Slider, and the message names it by its path. In the second case
  // the path itself leads nowhere, which is reported differently.
  ExpectOutcomes({
      {"not a slider", "slide Canvas/Brake:PointerEvents.gameObject 1\n",
       "cab.play:2: Canvas/Brake:PointerEvents.gameObject is object \"Canvas/Brake\", not a "
       "slider"},
      {"no object", "slide Canvas/Nothing:Slider.gameObject 1\n",
       "cab.play:2: cannot slide Canvas/Nothing:Slider.gameObject: no object at "
       "\"Canvas/Nothing\""},
  });
}

TEST_F(PlayRunnerWidgetsTest, PlayingAndAnimConditionsReadTheSourceAndTheAnimator) {
  // The source is silent until `Play` is called, and 2.1 seconds are enough for the clip to run
  // out by itself. `open` is set by nothing here and reads as false.
  EXPECT_EQ(Run("expect not playing Receiver:AudioSource.gameObject\n"
                "call Receiver:AudioSource.Play\n"
                "expect playing Receiver:AudioSource.gameObject\n"
                "expect value Receiver:AudioSource.isPlaying true\n"
                "wait 2.1\n"
                "expect not playing Receiver:AudioSource.gameObject\n"
                "expect anim Receiver:Animator.gameObject open false\n"),
            0)
      << message_;
  // Each case loads the scene again, so the source in the first one has not been started. An
  // object without an audio source is named in the message instead of being reported as merely not
  // playing.
  ExpectOutcomes({
      {"not playing", "expect playing Receiver:AudioSource.gameObject\n",
       "cab.play:2: expected playing Receiver:AudioSource.gameObject, got not playing"},
      {"the parameter not set", "expect anim Receiver:Animator.gameObject open true\n",
       "cab.play:2: expected anim Receiver:Animator.gameObject open true, got open false"},
      {"not an audio source", "expect playing Canvas:Canvas.gameObject\n",
       "cab.play:2: expected playing Canvas:Canvas.gameObject, got object \"Canvas\", which is "
       "not an audio source"},
  });
}

}  // namespace
}  // namespace ts

namespace ts {
namespace {

TEST_F(PlayRunnerWidgetsTest, DragIsOneFingerThroughThePointerRouting) {
  // An empty script just loads the scene, because the brake has to exist before its place can be
  // measured; the next run loads the same scene with the same layout.
  Run("");
  const glm::vec2 at = Get<RectTransform>("Canvas/Brake")->ScreenRect().center();
  const std::string from = std::to_string(at.x) + " " + std::to_string(at.y);
  // Start and end are the same point, the middle of the brake, so both the press and the release
  // fall on it.
  EXPECT_EQ(Run("drag " + from + " " + from + "\n"), 0) << message_;
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Note()", "Word(off)"}));
  EXPECT_EQ(Input::touchCount(), 0) << "the finger is lifted at the end";
}

// Gear 1 sits 200 units above the middle of the 1280 x 720 reference canvas.
TEST_F(PlayRunnerWidgetsTest, RawPointersWorkWhatIsAtTheirPlaceOnTheScreenOfTheGivenSize) {
  // The canvas's middle is (640, 360) and y counts downwards here, so Gear1 is at 360 - 200 = 160.
  // On a screen of 640 x 360 the same spot is halved to (320, 80). The first and the last press
  // click it, while the middle one is released at (900, 700), which makes two calls for three
  // presses.
  EXPECT_EQ(Run("pointer down 4 640 160\npointer up 4 640 160\n"
                "pointer down 4 640 160\npointer move 4 900 700\npointer up 4 900 700\n"
                "screen 640 360\npointer down 2 320 80\npointer up 2 320 80\n"),
            0)
      << message_;
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Number(1.00)", "Number(1.00)"}))
      << "a press dragged off the button clicks nothing";
}

TEST_F(PlayRunnerWidgetsTest, KeysWorkTheWidgetsOfTheirNamesAsTheWindowsKeysDo) {
  // The keys Brake and Horn work the widgets with those names. The brake is pressed for two frames
  // and then let go; the horn's first key does nothing under the lock, and only the one after
  // `Hide` is recorded.
  EXPECT_EQ(Run("key down Brake\nframes 2\nkey up Brake\n"
                "key down Horn\nkey up Horn\n"
                "call Receiver:TestRecorder.Hide Canvas/Lock\n"
                "key down Horn\nkey up Horn\n"),
            0)
      << message_;
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Note()", "Word(off)", "Word(horn)"}))
      << "the horn under the lock takes no key";
}

// Returns the lines from the first one equal to `first`, that one included, and so skips anything
// the recorder writes ahead of the script. The result is empty when the line never occurs or the
// file cannot be opened.
std::vector<std::string> LinesFrom(const std::string& path, const std::string& first) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    // A list that is no longer empty means the first line has been found, so no separate flag is
    // needed.
    if (line == first || !lines.empty()) lines.push_back(line);
  }
  return lines;
}

TEST_F(PlayRunnerWidgetsTest, ARecordingKeepsTheInputTheFramesAndWhatElseChangedInTheirOrder) {
  const std::string path = (data_.path() / "recorded.play").string();
  // Declared before `input`, which holds a pointer to it, so it is destroyed after it.
  InputRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(path, error)) << error;
  PlayerInput input(*engine_);
  input.Record(&recorder);
  EXPECT_EQ(Run("dt 0.05\npointer down 4 640 160\npointer up 4 640 160\nframes 2\n"
                "key down Brake\nslide Canvas/Lever:Slider.gameObject 2\n"
                "expect value Canvas/Lever:Slider.value == 2\nwait 0.1\nkey up Brake\n"
                "focus lost\npress Number 2\n",
                &input),
            0)
      << message_;
  // The recording keeps effects, not the script's own words. `frames 2` becomes two single frames,
  // and so does `wait 0.1` at a step of 0.05. `press Number 2` becomes a pointer on Gear2, at 640
  // + 200 = 840 and 360 - 200 = 160, and the `expect` leaves no line. The screen size and the step
  // are written just ahead of the first frame, the step with the digits of the float nearest to
  // 0.05.
  const std::vector<std::string> expected = {"scene Cab",
                                             "pointer down 4 640 160",
                                             "pointer up 4 640 160",
                                             "screen 1280 720",
                                             "dt 0.0500000007",
                                             "frames 1",
                                             "frames 1",
                                             "key down Brake",
                                             "slide Canvas/Lever:Slider.gameObject 2",
                                             "frames 1",
                                             "frames 1",
                                             "key up Brake",
                                             "focus lost",
                                             "pointer down 1 840 160",
                                             "pointer up 1 840 160"};
  // The recorder is still open at this point, so its lines must have reached the file without
  // waiting for it to be destroyed.
  EXPECT_EQ(LinesFrom(path, "scene Cab"), expected);
}

TEST_F(PlayRunnerWidgetsTest, JoystickNeedsAShownStick) {
  // The arguments are in range, so the script parses; it is the run that fails, because Cab has no
  // stick.
  EXPECT_EQ(Run("joystick 1 0\n"), 1);
  EXPECT_EQ(message_, "cab.play:2: no joystick is shown\n");
}

}  // namespace
}  // namespace ts
