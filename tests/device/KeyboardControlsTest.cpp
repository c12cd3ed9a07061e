/*
 * Drives a GameKeys object with key presses, releases and time steps against small scenes written
 * as JSON, and checks which operations those scenes end up calling. The scenes' buttons, levers
 * and pointer events all target one probe component, whose static counters and last lever values
 * are what the tests read back. The first fixture loads a HUD and panels with no canvas; the menu
 * fixture derived from it loads canvas layouts instead, where position, covering and focus matter.
 * Tests may load another scene under the same GameKeys, so they also show that it follows the
 * current one. A separate test needs no scene and checks how SDL key codes become key names.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "DeviceTestScene.h"
#include "app/GameKeys.h"
#include "device/KeyboardControls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace ts {
namespace {

// Counts the operations the controls end up calling, by name, and keeps the last lever values.
class KeyProbe : public Component {
 public:
  // Static because the scene loader creates the component from JSON and the tests hold no pointer
  // to it. Reading a missing name with [] adds it with a count of 0, so checks of empty() or
  // size() have to come before reads of names that were not called.
  static std::map<std::string, int> calls;
  // The last value each lever sent. SetUp puts both at -1, outside either lever's range, so a
  // lever that never reported can be told from one that reported 0.
  static float speed, junction;
  void Camera() { ++calls["camera"]; }
  void Horn() { ++calls["horn"]; }
  void Radio() { ++calls["radio"]; }
  void Map() { ++calls["map"]; }
  void Pause() { ++calls["pause"]; }
  void Next() { ++calls["next"]; }
  void Resume() { ++calls["resume"]; }
  void BrakeOn() { ++calls["brake on"]; }
  void BrakeOff() { ++calls["brake off"]; }
  void SetSpeed(float v) { speed = v, ++calls["speed"]; }
  void SetJunction(float v) { junction = v, ++calls["junction"]; }
  // The "op" entries in the scenes use these method names, while the counters use their own
  // lower-case names: op "BrakeOn" counts under "brake on". A new operation needs a method, a
  // place in this list and a counter name.
  static void Describe(ClassBuilder<KeyProbe>& c) {
    c.TS_OPS(KeyProbe, Camera, Horn, Radio, Map, Pause, Next, Resume, BrakeOn, BrakeOff, SetSpeed,
             SetJunction);
  }
};
std::map<std::string, int> KeyProbe::calls;
float KeyProbe::speed = 0, KeyProbe::junction = 0;

// The name and op go into the JSON unescaped, so they must hold no quotes or backslashes. The
// click always goes to the object called Probe, which each scene therefore has to contain.
std::string ButtonObject(const std::string& name, const std::string& op, bool active = true) {
  return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [{"class": "Button", "onClick": [{"op": ")" + op +
         R"(", "target": "Probe"}]}]})";
}

// Holds the GameKeys under test and a HUD whose objects have no RectTransform or canvas, so these
// tests find things by name and state and not by place.
class KeyboardControlsTest : public DeviceTestScene {
 protected:
  // The probe class has to be registered before Load, since the JSON names it. The static counters
  // outlive each test's fixture, so they are cleared here or one test's calls would count in the
  // next.
  void SetUp() override {
    DeviceTestScene::SetUp();
    Registry::Global().Register<KeyProbe>("KeyProbe");
    KeyProbe::calls.clear();
    KeyProbe::speed = KeyProbe::junction = -1;
    // The starting states matter to the tests: Complete is off and Paused is on, so Enter has one
    // panel to act on, and the junction lever starts at its maximum of 1, so a pull to 0 shows as
    // a change.
    ASSERT_TRUE(Load(R"([
      {"name": "Probe", "components": [{"class": "KeyProbe"}]},
      {"name": "Hud", "children": [)" +
                     ButtonObject("CameraButton", "Camera") + "," +
                     ButtonObject("HornButton", "Horn") + "," +
                     ButtonObject("RadioButton", "Radio") + "," + ButtonObject("MapButton", "Map") +
                     "," + ButtonObject("PauseButton", "Pause") +
                     R"(,
        {"name": "Brake", "components": [{"class": "PointerEvents",
          "onPointerDown": [{"op": "BrakeOn", "target": "Probe"}],
          "onPointerUp": [{"op": "BrakeOff", "target": "Probe"}]}]},
        {"name": "SpeedLever", "components": [{"class": "Slider", "minValue": 0, "maxValue": 10,
          "wholeNumbers": true, "onValueChanged": [{"op": "SetSpeed", "target": "Probe"}]}]},
        {"name": "JunctionLever", "components": [{"class": "Slider", "minValue": 0, "maxValue": 1,
          "value": 1, "onValueChanged": [{"op": "SetJunction", "target": "Probe"}]}]}
      ]},
      {"name": "Complete", "active": false, "children": [)" +
                     ButtonObject("NextButton", "Next") + R"(]},
      {"name": "Paused", "children": [)" +
                     ButtonObject("ResumeButton", "Resume") + R"(]}
    ])"));
  }
  // Works for the SetUp scene alone, where the levers lie under Hud; a test that loads its own
  // canvas looks its lever up by its full path.
  Slider* Lever(const std::string& name) {
    return scene().FindPath("Hud/" + name)->GetComponent<Slider>();
  }
  // Is handed no scene and stays the same object across every Load in a test, which is how a test
  // can change the scene while a key is held or a button has the focus.
  GameKeys keys_;
};

// Covers keys that act once per press. The release is sent too, so a control that clicked on both
// press and release would count 2 and fail.
TEST_F(KeyboardControlsTest, EachKeyOfAButtonClicksTheButtonOfItsName) {
  const struct {
    GameKey key;
    const char* op;
  } cases[] = {{GameKey::Camera, "camera"},
               {GameKey::Horn, "horn"},
               {GameKey::Radio, "radio"},
               {GameKey::Map, "map"},
               {GameKey::Pause, "pause"}};
  for (const auto& c : cases) {
    keys_.Press(c.key);
    keys_.Release(c.key);
    EXPECT_EQ(KeyProbe::calls[c.op], 1) << c.op;
  }
  // The five names read above are the five expected ones, so those reads add no entries; a sixth
  // entry could only come from an operation that a key should not have called.
  EXPECT_EQ(KeyProbe::calls.size(), 5u) << "one operation a key, nothing else";
}

// Tries the two ways a button can be out of use: its object switched off, and the button still
// showing but not interactable. Neither counter is read by name before the check, as that would
// add an entry and make empty() false.
TEST_F(KeyboardControlsTest, AHiddenOrUnusableButtonIgnoresItsKey) {
  scene().FindPath("Hud/HornButton")->SetActive(false);
  scene().FindPath("Hud/CameraButton")->GetComponent<Button>()->interactable = false;
  keys_.Press(GameKey::Horn);
  keys_.Press(GameKey::Camera);
  EXPECT_TRUE(KeyProbe::calls.empty());
}

// Swaps which panel is showing between two presses of Enter. The resume count staying at 1 shows
// that the second press did not reach the panel that was hidden. Confirm is not released in
// between, so each Press call has to act by itself.
TEST_F(KeyboardControlsTest, EnterClicksTheShowingPanelsMainButton) {
  keys_.Press(GameKey::Confirm);
  EXPECT_EQ(KeyProbe::calls["resume"], 1);
  scene().FindPath("Paused")->SetActive(false);
  scene().FindPath("Complete")->SetActive(true);
  keys_.Press(GameKey::Confirm);
  EXPECT_EQ(KeyProbe::calls["next"], 1);
  EXPECT_EQ(KeyProbe::calls["resume"], 1);
}

// The brake is a PointerEvents object and not a button, so a press has to send pointer down and
// the release pointer up. The check for 0 between them would catch a brake that is let go at once.
TEST_F(KeyboardControlsTest, SpaceHoldsTheBrakeDownUntilReleased) {
  keys_.Press(GameKey::Brake);
  EXPECT_EQ(KeyProbe::calls["brake on"], 1);
  EXPECT_EQ(KeyProbe::calls["brake off"], 0);
  keys_.Release(GameKey::Brake);
  EXPECT_EQ(KeyProbe::calls["brake off"], 1);
}

// Follows one lever through a whole hold: grabbed on press, moved by Update, stopped at the end,
// handed to the opposite key and let go. Each step starts from the value the one before it left.
TEST_F(KeyboardControlsTest, HeldSpeedKeysMoveTheLeverAtItsTravelRateAndStopAtItsEnds) {
  Slider* lever = Lever("SpeedLever");
  keys_.Press(GameKey::SpeedUp);
  EXPECT_TRUE(lever->held());
  // Small frames add up even though the lever only shows whole numbers.
  for (int frame = 0; frame < 60; ++frame) keys_.Update(1.0f / 60.0f);
  // One second takes the lever from 0 to 5 of 10, so full travel is two seconds. Each frame is
  // worth 10 / 2 / 60, about 0.083; if that were added to the rounded value shown, it would round
  // back to 0 every frame and the lever would never move.
  EXPECT_FLOAT_EQ(lever->value(), 5.0f) << "half the range in half the travel time";
  EXPECT_FLOAT_EQ(KeyProbe::speed, 5.0f);
  // Ten seconds at 5 units a second would be 50 more, so this checks the stop at the maximum.
  keys_.Update(10.0f);
  EXPECT_FLOAT_EQ(lever->value(), 10.0f);
  // Down while Up is still held takes over; letting go of Up then changes nothing.
  keys_.Press(GameKey::SpeedDown);
  keys_.Release(GameKey::SpeedUp);
  // The release of Up must not let go of the lever, because Down has taken it over.
  EXPECT_TRUE(lever->held());
  // Three tenths of the travel time is 3 of the lever's 10 units, so it comes down from 10 to 7.
  keys_.Update(GameKeys::kLeverTravelSeconds * 0.3f);
  EXPECT_FLOAT_EQ(lever->value(), 7.0f);
  keys_.Release(GameKey::SpeedDown);
  EXPECT_FALSE(lever->held());
  keys_.Update(1.0f);
  EXPECT_FLOAT_EQ(lever->value(), 7.0f) << "a released lever stays where it was left";
}

// Unlike the speed keys, this one needs no Update: the press itself sends the lever to 0 and the
// release sends it back to 1, and both moves reach the probe.
TEST_F(KeyboardControlsTest, JPullsTheJunctionLeverToItsMinimumWhileHeld) {
  Slider* lever = Lever("JunctionLever");
  keys_.Press(GameKey::Junction);
  EXPECT_TRUE(lever->held());
  EXPECT_FLOAT_EQ(lever->value(), 0.0f);
  EXPECT_FLOAT_EQ(KeyProbe::junction, 0.0f);
  keys_.Release(GameKey::Junction);
  EXPECT_FALSE(lever->held());
  EXPECT_FLOAT_EQ(lever->value(), 1.0f);
  EXPECT_FLOAT_EQ(KeyProbe::junction, 1.0f);
}

// The speed key goes down while the lever is usable, then the whole HUD is switched off. Update
// and Release still run with that key's hold pending and must send nothing, and a junction key
// pressed after that finds no lever to pull.
TEST_F(KeyboardControlsTest, ALeverThatGoesAwayWhileItsKeyIsHeldIsNotTouchedAgain) {
  keys_.Press(GameKey::SpeedUp);
  scene().FindPath("Hud")->SetActive(false);
  keys_.Update(1.0f);
  keys_.Release(GameKey::SpeedUp);
  keys_.Press(GameKey::Junction);
  keys_.Release(GameKey::Junction);
  EXPECT_EQ(KeyProbe::calls["speed"], 0);
  EXPECT_EQ(KeyProbe::calls["junction"], 0);
}

// The panel is 1000 by 600 and the widgets sit 200 to either side, so it covers both once it is
// switched on. Covering has to stop a new press, yet must not stop the release of a lever that is
// already held.
TEST_F(KeyboardControlsTest, AKeyWorksNothingThatAPanelCovers) {
  // On a canvas, as the game lays its HUD: the horn button (by its plain name), the speed lever,
  // and a panel that comes up over both.
  ASSERT_TRUE(Load(R"([
    {"name": "Probe", "components": [{"class": "KeyProbe"}]},
    {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
      {"name": "Horn", "components": [
        {"class": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [100, 60]},
        {"class": "Image"},
        {"class": "Button", "onClick": [{"op": "Horn", "target": "Probe"}]}]},
      {"name": "SpeedLever", "components": [
        {"class": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [60, 300]},
        {"class": "Slider", "maxValue": 10, "direction": "vertical",
         "onValueChanged": [{"op": "SetSpeed", "target": "Probe"}]}]},
      {"name": "Panel", "active": false, "components": [
        {"class": "RectTransform", "sizeDelta": [1000, 600]},
        {"class": "Image", "raycastTarget": true}], "children": [
        {"name": "Ok", "components": [
          {"class": "RectTransform", "sizeDelta": [120, 60]}, {"class": "Image"},
          {"class": "Button", "onClick": [{"op": "Next", "target": "Probe"}]}]}]}
    ]}
  ])"));
  keys_.Press(GameKey::Horn);
  EXPECT_EQ(KeyProbe::calls["horn"], 1) << "the scene's plain name works as well";

  // The horn count was 1 before the panel came up, so it has to stay 1. The speed key is held
  // through a full second of Update, enough to move an uncovered lever by 5.
  scene().FindPath("Canvas/Panel")->SetActive(true);
  keys_.Press(GameKey::Horn);
  keys_.Press(GameKey::SpeedUp);
  keys_.Update(1.0f);
  EXPECT_EQ(KeyProbe::calls["horn"], 1);
  EXPECT_EQ(KeyProbe::calls["speed"], 0);
  keys_.Release(GameKey::SpeedUp);
  keys_.Press(GameKey::Confirm);
  EXPECT_EQ(KeyProbe::calls["next"], 1) << "the panel's own button is on top";

  // A lever grabbed before the panel came up is still let go when its key comes up.
  scene().FindPath("Canvas/Panel")->SetActive(false);
  keys_.Press(GameKey::SpeedUp);
  scene().FindPath("Canvas/Panel")->SetActive(true);
  keys_.Release(GameKey::SpeedUp);
  EXPECT_FALSE(scene().FindPath("Canvas/SpeedLever")->GetComponent<Slider>()->held());
}

// Key names travel as text: KeyOf turns an SDL code into a name and GameKeyNamed turns the name
// into a GameKey. Several codes may share a key, as Up and W do, so the table is checked from code
// to key.
TEST(KeyboardKeysTest, TheGameKeysAndOnlyThem) {
  const struct {
    SDL_Keycode code;
    GameKey key;
  } keys[] = {{SDLK_UP, GameKey::SpeedUp},     {SDLK_w, GameKey::SpeedUp},
              {SDLK_DOWN, GameKey::SpeedDown}, {SDLK_s, GameKey::SpeedDown},
              {SDLK_SPACE, GameKey::Brake},    {SDLK_j, GameKey::Junction},
              {SDLK_c, GameKey::Camera},       {SDLK_h, GameKey::Horn},
              {SDLK_r, GameKey::Radio},        {SDLK_m, GameKey::Map},
              {SDLK_ESCAPE, GameKey::Back},    {SDLK_p, GameKey::Pause},
              {SDLK_RETURN, GameKey::Confirm}, {SDLK_KP_ENTER, GameKey::Confirm},
              {SDLK_LEFT, GameKey::Left},      {SDLK_RIGHT, GameKey::Right},
              {SDLK_TAB, GameKey::FocusNext}};
  for (const auto& k : keys) {
    // Checks the name both ways, so the two functions cannot drift apart. The ASSERT has to come
    // first, since the optional is dereferenced on the next line.
    const std::optional<GameKey> key = GameKeyNamed(KeyboardControls::KeyOf(k.code));
    ASSERT_TRUE(key.has_value()) << SDL_GetKeyName(k.code);
    EXPECT_EQ(*key, k.key) << SDL_GetKeyName(k.code);
    EXPECT_EQ(GameKeyName(*key), KeyboardControls::KeyOf(k.code)) << SDL_GetKeyName(k.code);
  }
  // An empty name means the key is not the game's. A and D are in the list because W and S do work
  // the speed, while left and right belong to the arrow keys alone.
  for (SDL_Keycode other : {SDLK_q, SDLK_F1, SDLK_F11, SDLK_a, SDLK_d}) {
    EXPECT_EQ(KeyboardControls::KeyOf(other), "") << SDL_GetKeyName(other);
  }
  EXPECT_EQ(KeyboardControls::KeyOf(SDLK_TAB, KMOD_LSHIFT), "FocusPrevious") << "Shift+Tab";
  EXPECT_EQ(KeyboardControls::KeyOf(SDLK_UP, KMOD_LSHIFT), "SpeedUp") << "Shift changes Tab only";
}

// A menu on a canvas: a title, three buttons in a row, a settings button below them, and a
// settings panel (off) that covers the screen with its own close button.
std::string MenuButton(const std::string& name, int x, int y, const std::string& op,
                       bool interactable = true) {
  // The position is relative to the parent, so the same builder serves buttons placed straight on
  // a canvas and buttons inside a bar or panel. Each button is 160 by 80, which matters when
  // working out what covers what.
  return R"({"name": ")" + name + R"(", "components": [
      {"class": "RectTransform", "anchoredPosition": [)" +
         std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [160, 80]},
      {"class": "Image"},
      {"class": "Button", "interactable": )" +
         (interactable ? "true" : "false") + R"(, "onClick": [{"op": ")" + op +
         R"(", "target": "Probe"}]}]})";
}

// Tests the keyboard focus on canvas menus. It keeps the base fixture's probe, counters and
// GameKeys, and swaps the HUD for a menu that has no levers or brake, which frees the arrows and
// Space for the focus.
class MenuFocusKeysTest : public KeyboardControlsTest {
 protected:
  void SetUp() override {
    KeyboardControlsTest::SetUp();
    // Horn sits 10 units higher than the two buttons beside it, so sorting by exact height would
    // put it first; the tests expect it third in the same row. Locked is directly below Horn and
    // not interactable, to tempt both Tab and the down arrow.
    ASSERT_TRUE(Load(
        R"([
      {"name": "Probe", "components": [{"class": "KeyProbe"}]},
      {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [)" +
        MenuButton("Camera", -300, 100, "Camera") + "," + MenuButton("PlayButton", 0, 100, "Next") +
        "," + MenuButton("Horn", 300, 110, "Horn") + "," + MenuButton("Radio", 0, -150, "Radio") +
        "," + MenuButton("Locked", 300, -150, "Map", false) + R"(,
        {"name": "Panel", "active": false, "components": [
          {"class": "RectTransform", "sizeDelta": [2000, 2000]}, {"class": "Image"}],
         "children": [)" +
        MenuButton("CloseButton", 0, 0, "Resume") + "," +
        MenuButton("ExitButton", 0, -200, "Pause") + R"(]}]}
    ])"));
  }
  // Asks GameKeys afresh on each call, so a focus lost because its button was covered or its scene
  // replaced reads as "" without another key press.
  std::string Focused() {
    Button* button = keys_.focused();
    return button != nullptr ? button->gameObject()->name() : "";
  }
  // Runs no Update between press and release, so what a tap does comes from those two calls alone.
  void Tap(GameKey key) {
    keys_.Press(key);
    keys_.Release(key);
  }
};

// Five steps over four usable buttons bring the focus back to Camera, which shows the wrap at the
// end. Going back from there must land on Radio, the last one, and not on Locked.
TEST_F(MenuFocusKeysTest, TabStepsThroughTheUsableButtonsInReadingOrderAndRoundTheEnd) {
  EXPECT_EQ(Focused(), "") << "nothing has the focus until a key asks";
  // Rows top to bottom (the canvas's y runs up), left to right; the locked button never.
  for (const char* name : {"Camera", "PlayButton", "Horn", "Radio", "Camera"}) {
    Tap(GameKey::FocusNext);
    EXPECT_EQ(Focused(), name);
  }
  Tap(GameKey::FocusPrevious);
  EXPECT_EQ(Focused(), "Radio") << "Shift+Tab goes back round the start";
}

// With no speed lever in the scene, the SpeedUp and SpeedDown keys act as the up and down arrows.
TEST_F(MenuFocusKeysTest, ArrowsGoToTheNearestButtonThatWayAndStopAtTheEdge) {
  Tap(GameKey::Right);
  EXPECT_EQ(Focused(), "Camera") << "the first arrow focuses the first button";
  const struct {
    GameKey key;
    const char* to;
  } moves[] = {{GameKey::Right, "PlayButton"},   {GameKey::Right, "Horn"},
               {GameKey::Right, "Horn"},         {GameKey::SpeedDown, "Radio"},
               {GameKey::SpeedUp, "PlayButton"}, {GameKey::Left, "Camera"},
               {GameKey::Left, "Camera"}};
  // The moves build on each other, so their order counts. From Horn at (300, 110) down goes to
  // Radio at (0, -150), since Locked straight below cannot be used; up from Radio then reaches
  // PlayButton straight above. The repeated Right and Left check that the focus does not wrap at
  // the edges.
  for (const auto& move : moves) {
    Tap(move.key);
    EXPECT_EQ(Focused(), move.to);
  }
  EXPECT_TRUE(KeyProbe::calls.empty()) << "moving the focus works nothing";
}

// The first Tab focuses Camera and two more reach Horn, so Enter and Space are tried on different
// buttons and each has its own counter.
TEST_F(MenuFocusKeysTest, EnterAndSpaceWorkTheFocusedButton) {
  Tap(GameKey::FocusNext);
  Tap(GameKey::Confirm);
  EXPECT_EQ(KeyProbe::calls["camera"], 1);
  Tap(GameKey::FocusNext);
  Tap(GameKey::FocusNext);
  Tap(GameKey::Brake);
  EXPECT_EQ(KeyProbe::calls["horn"], 1) << "Space, with no brake on the screen";
  EXPECT_EQ(KeyProbe::calls.size(), 2u);
}

// PlayButton calls the Next operation, hence the counter read here. It is the second button in
// reading order, so falling back to the first one would count "camera" instead.
TEST_F(MenuFocusKeysTest, WithNothingFocusedEnterWorksThePlayButton) {
  Tap(GameKey::Confirm);
  EXPECT_EQ(KeyProbe::calls["next"], 1);
}

// CloseButton calls Resume and ExitButton calls Pause, so the counters tell which one Esc chose.
TEST_F(MenuFocusKeysTest, AnOpenPanelKeepsTheFocusAndEscClosesItThenPauses) {
  Tap(GameKey::FocusNext);
  scene().FindPath("Canvas/Panel")->SetActive(true);
  // No key is pressed between opening the panel and this check: covering the button is enough to
  // drop the focus.
  EXPECT_EQ(Focused(), "") << "the panel covers the focused button";
  for (const char* name : {"CloseButton", "ExitButton", "CloseButton"}) {
    Tap(GameKey::FocusNext);
    EXPECT_EQ(Focused(), name) << "only the panel's own buttons";
  }
  Tap(GameKey::Back);
  EXPECT_EQ(KeyProbe::calls["resume"], 1) << "Esc works CloseButton before ExitButton";
  EXPECT_EQ(KeyProbe::calls["pause"], 0);
  scene().FindPath("Canvas/Panel/CloseButton")->SetActive(false);
  Tap(GameKey::Back);
  EXPECT_EQ(KeyProbe::calls["pause"], 1) << "then ExitButton";
}

// Two bars with their own backdrops, and a dialog (off) that comes up over the top bar's middle
// and leaves the rest of the screen uncovered.
std::string Bar(const std::string& name, int y, const std::string& buttons, bool active = true) {
  // The buttons' positions count from the bar, not from the canvas. The Image gives each bar a
  // backdrop, so the bars look like panels and the focus has to tell them from a real dialog.
  return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [
      {"class": "RectTransform", "anchoredPosition": [0, )" +
         std::to_string(y) + R"(], "sizeDelta": [1200, 160]}, {"class": "Image"}],
     "children": [)" +
         buttons + "]}";
}

// The dialog spans heights 70 to 230 and the top bar 170 to 330, so they overlap by 60 units while
// the top bar's buttons, centred at 250, stay partly in view. The two bars do not overlap, and
// there Tab goes through both.
TEST_F(MenuFocusKeysTest, AnOpenDialogKeepsTheFocusAmongItsButtonsEvenWhereOthersShow) {
  ASSERT_TRUE(
      Load(R"([
    {"name": "Probe", "components": [{"class": "KeyProbe"}]},
    {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [)" +
           Bar("TopBar", 250,
               MenuButton("Camera", -400, 0, "Camera") + "," + MenuButton("Horn", 40, 0, "Horn")) +
           "," + Bar("BottomBar", -250, MenuButton("Radio", 0, 0, "Radio")) + "," +
           Bar("Dialog", 150,
               MenuButton("OkButton", -100, 0, "Next") + "," +
                   MenuButton("CloseButton", 100, 0, "Resume"),
               false) +
           R"(]}])"));
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    Tap(GameKey::FocusNext);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Camera", "Horn", "Radio"}))
      << "bars side by side are not panels: Tab goes through both";
  scene().FindPath("Canvas/Dialog")->SetActive(true);
  seen.clear();
  // The focus was left on Radio, which the dialog does not cover. The first Tab must still go to
  // the dialog's first button and not on from Radio.
  for (int i = 0; i < 3; ++i) {
    Tap(GameKey::FocusNext);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"OkButton", "CloseButton", "OkButton"}))
      << "the dialog over the top bar keeps the focus, though Camera and Radio still show";
}

// The scene has neither a CloseButton nor an ExitButton, so Back falls through to the button that
// the pause key works.
TEST_F(MenuFocusKeysTest, EscWithNothingToCloseKeepsThePauseRule) {
  ASSERT_TRUE(Load(R"([
    {"name": "Probe", "components": [{"class": "KeyProbe"}]},
    {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [)" +
                   MenuButton("PauseButton", 0, 0, "Pause") + R"(]}])"));
  Tap(GameKey::Back);
  EXPECT_EQ(KeyProbe::calls["pause"], 1);
}

// The same keys as in the menu tests, but a lever and a brake are now on the screen and take the
// arrows and Space back from the focus.
TEST_F(MenuFocusKeysTest, WhileDrivingTheArrowsAndSpaceStayTheLeversAndTheBrakes) {
  ASSERT_TRUE(Load(R"([
    {"name": "Probe", "components": [{"class": "KeyProbe"}]},
    {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [)" +
                   MenuButton("Horn", -300, 0, "Horn") + "," +
                   MenuButton("Camera", 0, 0, "Camera") +
                   R"(,
      {"name": "Brake", "components": [
        {"class": "RectTransform", "anchoredPosition": [300, -200], "sizeDelta": [100, 100]},
        {"class": "Image"},
        {"class": "PointerEvents", "onPointerDown": [{"op": "BrakeOn", "target": "Probe"}],
         "onPointerUp": [{"op": "BrakeOff", "target": "Probe"}]}]},
      {"name": "SpeedLever", "components": [
        {"class": "RectTransform", "anchoredPosition": [300, 100], "sizeDelta": [60, 300]},
        {"class": "Slider", "maxValue": 10, "direction": "vertical",
         "onValueChanged": [{"op": "SetSpeed", "target": "Probe"}]}]}]}])"));
  Tap(GameKey::FocusNext);
  ASSERT_EQ(Focused(), "Horn") << "Tab still reaches the HUD's buttons";
  keys_.Press(GameKey::SpeedUp);
  keys_.Update(1.0f);
  keys_.Release(GameKey::SpeedUp);
  EXPECT_EQ(KeyProbe::speed, 5.0f) << "Up moved the lever";
  // Camera lies straight to the right of Horn, so in a menu this arrow would have moved the focus
  // there.
  Tap(GameKey::Right);
  EXPECT_EQ(Focused(), "Horn") << "the sideways arrows leave the focus alone while driving";
  Tap(GameKey::Brake);
  EXPECT_EQ(KeyProbe::calls["brake on"], 1);
  EXPECT_EQ(KeyProbe::calls["horn"], 0) << "Space brakes rather than work the focus";
}

// The new scene keeps the probe but has no buttons, so a call counted after Enter could only come
// from the old scene's button.
TEST_F(MenuFocusKeysTest, TheFocusGoesWithItsScene) {
  Tap(GameKey::FocusNext);
  ASSERT_EQ(Focused(), "Camera");
  ASSERT_TRUE(Load(R"([{"name": "Probe", "components": [{"class": "KeyProbe"}]}])"));
  EXPECT_EQ(Focused(), "");
  Tap(GameKey::Confirm);
  EXPECT_TRUE(KeyProbe::calls.empty());
}

}  // namespace
}  // namespace ts
