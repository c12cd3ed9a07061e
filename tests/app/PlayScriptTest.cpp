/*
 * Checks the parser of play scripts on its own, with no engine: which command or condition each
 * line becomes, and which message a malformed one gives. A parse returns a variant, either the
 * result or an error text, so the tests first check which of the two it holds and then take it
 * out. Tables cover single lines, and a small script of eleven lines covers numbering, line ends
 * and where parsing stops. The limits tested for numbers are those of the runner, which stores
 * many of them as floats.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/PlayScript.h"
#include "platform/core/Log.h"

namespace ts {

// Readable failures: gtest would otherwise dump the struct as bytes.
void PrintTo(const PlayCondition& c, std::ostream* os) {
  *os << "{kind " << static_cast<int>(c.kind) << (c.negated ? " negated" : "") << " subject '"
      << c.subject << "' compare '" << c.compare << "' literal '" << c.literal << "' prefType '"
      << c.prefType << "' animParam '" << c.animParam << "' source '" << c.source << "'}";
}

namespace {

using Verb = PlayCommand::Verb;
using Kind = PlayCondition::Kind;

// Parses `line` as a one-line script and hands back its only command.
PlayCommand ParseOne(std::string_view line) {
  // The parser takes the script's name only to put it into its messages.
  auto result = ParsePlayScript("one.play", line);
  if (auto* error = std::get_if<std::string>(&result)) {
    ADD_FAILURE() << *error;
    return PlayCommand{.verb = Verb::Pause, .line = 0};
  }
  auto& commands = std::get<PlayScript>(result).commands;
  // Checked before the element is taken, since a line with only a comment parses to no commands at
  // all.
  if (commands.size() != 1) {
    ADD_FAILURE() << "expected one command, got " << commands.size();
    return PlayCommand{.verb = Verb::Pause, .line = 0};
  }
  // Returned as a copy: `commands` refers into `result`, which ends with this function.
  return commands[0];
}

// One line and what it should become. `args` holds the words after the verb with quotes and
// escapes already resolved.
struct CommandCase {
  std::string_view line;
  Verb verb;
  std::vector<std::string> args;
  // Stays 0 for commands that carry no time in seconds; `frames 120`, for one, counts frames and
  // keeps its number only in `args`.
  double seconds = 0;
};

TEST(PlayScriptTest, ParsesEveryVerbWithItsArguments) {
  // Numbers stay in `args` exactly as typed, and only times are also converted: `wait +2.` keeps
  // "+2." and gives 2 seconds. Inside quotes a backslash escapes a quote or another backslash and
  // nothing else, so a backslash followed by n stays two characters. A # starts a comment even in
  // the middle of a word, as in `press Go#now`, but is plain text within quotes. An empty quoted
  // word still counts as an argument, and a trailing carriage return is dropped.
  const std::vector<CommandCase> cases = {
      {"scene Menu", Verb::Scene, {"Menu"}},
      {"scene 2", Verb::Scene, {"2"}},
      {"dt 0.02", Verb::Dt, {"0.02"}, 0.02},
      {"dt 5e-3", Verb::Dt, {"5e-3"}, 0.005},
      {"frames 0", Verb::Frames, {"0"}},
      {"frames 120", Verb::Frames, {"120"}},
      {"wait 1.5", Verb::Wait, {"1.5"}, 1.5},
      {"wait 0", Verb::Wait, {"0"}, 0},
      {"wait +2.", Verb::Wait, {"+2."}, 2},
      {"wait .25", Verb::Wait, {".25"}, 0.25},
      {"press DoorOpen", Verb::Press, {"DoorOpen"}},
      {"press DoorOpen 2", Verb::Press, {"DoorOpen", "2"}},
      {"down Brake", Verb::Down, {"Brake"}},
      {"up Brake", Verb::Up, {"Brake"}},
      {"slide GameController.speedSlider -0.5",
       Verb::Slide,
       {"GameController.speedSlider", "-0.5"}},
      {"joystick 1 -0.5", Verb::Joystick, {"1", "-0.5"}},
      {"joystick 0 0", Verb::Joystick, {"0", "0"}},
      {"drag 100 650 400 600", Verb::Drag, {"100", "650", "400", "600"}},
      {"call GameController.Restart", Verb::Call, {"GameController.Restart"}},
      {"call Canvas/HUD:Toast.Show \"Doors closing\"",
       Verb::Call,
       {"Canvas/HUD:Toast.Show", "Doors closing"}},
      {"set int level -3", Verb::Set, {"int", "level", "-3"}},
      {"set float volume .5", Verb::Set, {"float", "volume", ".5"}},
      {"set string name \"Ada \\\"the\\\" driver\"",
       Verb::Set,
       {"string", "name", "Ada \"the\" driver"}},
      {"set string path \"C:\\\\trains\\n\"", Verb::Set, {"string", "path", "C:\\trains\\n"}},
      {"delete level", Verb::Delete, {"level"}},
      {"device memory 3096", Verb::Device, {"memory", "3096"}},
      {"device platform tablet", Verb::Device, {"platform", "tablet"}},
      {"ads interstitial fail", Verb::Ads, {"interstitial", "fail"}},
      {"ads banner ready", Verb::Ads, {"banner", "ready"}},
      {"ads appopen none", Verb::Ads, {"appopen", "none"}},
      {"ads rewarded skip", Verb::Ads, {"rewarded", "skip"}},
      {"ads rewarded ready", Verb::Ads, {"rewarded", "ready"}},
      {"ads unit main/reward ok", Verb::Ads, {"unit", "main/reward", "ok"}},
      {"ads mrec none", Verb::Ads, {"mrec", "none"}},
      {"ads delay 0", Verb::Ads, {"delay", "0"}},
      {"ads delay 1.5", Verb::Ads, {"delay", "1.5"}, 1.5},
      {"ads close", Verb::Ads, {"close"}},
      {"focus lost", Verb::Focus, {"lost"}},
      {"focus gained", Verb::Focus, {"gained"}},
      {"pause", Verb::Pause, {}},
      {"resume", Verb::Resume, {}},
      {"activate Canvas/FrameRate true", Verb::Activate, {"Canvas/FrameRate", "true"}},
      {"activate GameController.raindrop false",
       Verb::Activate,
       {"GameController.raindrop", "false"}},
      {"autopilot off", Verb::Autopilot, {"off"}},
      {"screenshot shots/menu.png", Verb::Screenshot, {"shots/menu.png"}},
      {"pointer down 0 640 360", Verb::Pointer, {"down", "0", "640", "360"}},
      {"pointer move 3 1049.59998 -1", Verb::Pointer, {"move", "3", "1049.59998", "-1"}},
      {"pointer up 1000 1e6 -1e6", Verb::Pointer, {"up", "1000", "1e6", "-1e6"}},
      {"key down SpeedUp", Verb::Key, {"down", "SpeedUp"}},
      {"key up FocusPrevious", Verb::Key, {"up", "FocusPrevious"}},
      {"screen 1280 720", Verb::Screen, {"1280", "720"}},
      {"screen 1 65536", Verb::Screen, {"1", "65536"}},
      {"layout \"pause panel\"", Verb::Layout, {"pause panel"}},
      {"layout map help", Verb::Layout, {"map", "help"}},
      // Spacing, comments and quoting.
      {"\t press   Go \t", Verb::Press, {"Go"}},
      {"press Go # and keep going", Verb::Press, {"Go"}},
      {"press Go#now", Verb::Press, {"Go"}},
      {"call Chat.Say \"#1 driver\" # a real comment", Verb::Call, {"Chat.Say", "#1 driver"}},
      {"press Go \"\"", Verb::Press, {"Go", ""}},
      {"press Go\r", Verb::Press, {"Go"}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.line);
    PlayCommand command = ParseOne(c.line);
    EXPECT_EQ(command.verb, c.verb);
    // The script is a single line, and numbering starts at 1.
    EXPECT_EQ(command.line, 1);
    EXPECT_EQ(command.args, c.args);
    EXPECT_DOUBLE_EQ(command.seconds, c.seconds);
    // No row here uses `expect` or `until`, the commands that carry a condition; those have a test
    // of their own below.
    EXPECT_FALSE(command.condition.has_value());
  }
}

// Designated initializers have to follow the order in which PlayCondition declares its members, so
// a new row must keep to it. Members left out are expected to have their default values.
struct ConditionCase {
  std::string_view text;
  PlayCondition expected;  // source is the text itself
};

TEST(PlayScriptTest, ParsesEveryConditionKind) {
  // For `pref` the number of words decides. With three, as in `pref string name missing`, a stored
  // string is compared with the text "missing"; with two, as in `pref level missing`, the key is
  // expected to be absent, and `pref int missing` asks the same about a key called int. Each
  // leading `not` flips the result, so two cancel out and three negate, while the `not` in `toast
  // not` is just the text sought. An unquoted dotted name to the right of `value` sets
  // `literalIsName`.
  const std::vector<ConditionCase> cases = {
      {"scene Menu", {.kind = Kind::Scene, .subject = "Menu"}},
      {"scene 3", {.kind = Kind::Scene, .subject = "3"}},
      {"quality 2", {.kind = Kind::Quality, .literal = "2"}},
      {"active Canvas/HUD:Panel.pause",
       {.kind = Kind::Active, .subject = "Canvas/HUD:Panel.pause"}},
      {"inactive GameController.lockPanel",
       {.kind = Kind::Inactive, .subject = "GameController.lockPanel"}},
      {"text Canvas/HUD/Speed:Text.text \"42 km/h\"",
       {.kind = Kind::Text, .subject = "Canvas/HUD/Speed:Text.text", .literal = "42 km/h"}},
      {"text Title.label Ready",
       {.kind = Kind::Text, .subject = "Title.label", .literal = "Ready"}},
      {"text Title.label \"\"", {.kind = Kind::Text, .subject = "Title.label", .literal = ""}},
      {"value GameController.currentSpeed 12.5",
       {.kind = Kind::Value, .subject = "GameController.currentSpeed", .literal = "12.5"}},
      {"value PlayerController.parking1[3] true",
       {.kind = Kind::Value, .subject = "PlayerController.parking1[3]", .literal = "true"}},
      {"value GameController.md[0].UseJunction != false",
       {.kind = Kind::Value,
        .subject = "GameController.md[0].UseJunction",
        .compare = "!=",
        .literal = "false"}},
      {"value A.b == 7", {.kind = Kind::Value, .subject = "A.b", .compare = "==", .literal = "7"}},
      {"value A.b < 3", {.kind = Kind::Value, .subject = "A.b", .compare = "<", .literal = "3"}},
      {"value A.b > -1e3",
       {.kind = Kind::Value, .subject = "A.b", .compare = ">", .literal = "-1e3"}},
      {"value A.b <= 0", {.kind = Kind::Value, .subject = "A.b", .compare = "<=", .literal = "0"}},
      {"value A.b >= .5",
       {.kind = Kind::Value, .subject = "A.b", .compare = ">=", .literal = ".5"}},
      {"pref int level 3",
       {.kind = Kind::Pref, .subject = "level", .literal = "3", .prefType = "int"}},
      {"pref float volume 0.5",
       {.kind = Kind::Pref, .subject = "volume", .literal = "0.5", .prefType = "float"}},
      {"pref string name \"Ada Lovelace\"",
       {.kind = Kind::Pref, .subject = "name", .literal = "Ada Lovelace", .prefType = "string"}},
      {"pref string name missing",
       {.kind = Kind::Pref, .subject = "name", .literal = "missing", .prefType = "string"}},
      {"pref level missing", {.kind = Kind::Pref, .subject = "level"}},
      // A key may be spelled like a type word.
      {"pref int missing", {.kind = Kind::Pref, .subject = "int"}},
      {"timescale 0", {.kind = Kind::Timescale, .literal = "0"}},
      {"timescale < 1", {.kind = Kind::Timescale, .compare = "<", .literal = "1"}},
      {"log \"Level 3 loaded\"", {.kind = Kind::Log, .subject = "Level 3 loaded"}},
      {"nolog Error", {.kind = Kind::NoLog, .subject = "Error"}},
      {"logs \"Speed : \" 3", {.kind = Kind::Logs, .subject = "Speed : ", .literal = "3"}},
      {"logs horn >= 2", {.kind = Kind::Logs, .subject = "horn", .compare = ">=", .literal = "2"}},
      {"value A.b <= C.d",
       {.kind = Kind::Value,
        .subject = "A.b",
        .compare = "<=",
        .literal = "C.d",
        .literalIsName = true}},
      {"value A.b x:C.d[2].e",
       {.kind = Kind::Value, .subject = "A.b", .literal = "x:C.d[2].e", .literalIsName = true}},
      {"toast \"Not enough coins\"", {.kind = Kind::Toast, .subject = "Not enough coins"}},
      {"advert rewarded", {.kind = Kind::Advert, .subject = "rewarded"}},
      {"banner mrec", {.kind = Kind::Banner, .subject = "mrec"}},
      {"loads inter-high 3", {.kind = Kind::Loads, .subject = "inter-high", .literal = "3"}},
      {"shown mrec-all >= 1",
       {.kind = Kind::Shown, .subject = "mrec-all", .compare = ">=", .literal = "1"}},
      {"toast not", {.kind = Kind::Toast, .subject = "not"}},
      {"playing GameController.sound.source2",
       {.kind = Kind::Playing, .subject = "GameController.sound.source2"}},
      {"anim Train:Animator.doors Open true",
       {.kind = Kind::Anim,
        .subject = "Train:Animator.doors",
        .literal = "true",
        .animParam = "Open"}},
      {"not active Menu.panel", {.kind = Kind::Active, .negated = true, .subject = "Menu.panel"}},
      {"not not scene Menu", {.kind = Kind::Scene, .negated = false, .subject = "Menu"}},
      {"not not not log x", {.kind = Kind::Log, .negated = true, .subject = "x"}},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto result = ParsePlayCondition(c.text);
    // gtest evaluates the streamed text only when the assertion fails, so std::get<std::string>
    // does not throw on a good result. ASSERT rather than EXPECT, because the std::get below would
    // throw on an error text.
    ASSERT_TRUE(std::holds_alternative<PlayCondition>(result)) << std::get<std::string>(result);
    // The row is const, so its source is filled into a copy; the comparison of whole conditions
    // takes it in as well.
    PlayCondition expected = c.expected;
    expected.source = std::string(c.text);
    EXPECT_EQ(std::get<PlayCondition>(result), expected);
  }
}

TEST(PlayScriptTest, UntilAndExpectCarryTheirConditionAsWritten) {
  // `args` and `source` keep different things. `args` has the separate words without quotes,
  // including "timeout" and its number. `source` is the condition as typed, with its inner spacing
  // and quotes, cut off before the timeout and the comment, so that a failure message can repeat
  // what the script says.
  PlayCommand until = ParseOne("until   not  text A.b \"x  y\"   timeout 2.5  # slow on CI");
  EXPECT_EQ(until.verb, Verb::Until);
  EXPECT_DOUBLE_EQ(until.seconds, 2.5);
  EXPECT_EQ(until.args, (std::vector<std::string>{"not", "text", "A.b", "x  y", "timeout", "2.5"}));
  ASSERT_TRUE(until.condition.has_value());
  EXPECT_EQ(until.condition->source, "not  text A.b \"x  y\"");
  EXPECT_EQ(until.condition->kind, Kind::Text);
  EXPECT_TRUE(until.condition->negated);
  EXPECT_EQ(until.condition->literal, "x  y");

  // Only the last two words are the timeout; a quoted "timeout" is text.
  PlayCommand waitForLog = ParseOne("until log \"timeout\" timeout 5");
  ASSERT_TRUE(waitForLog.condition.has_value());
  EXPECT_EQ(waitForLog.condition->subject, "timeout");
  EXPECT_DOUBLE_EQ(waitForLog.seconds, 5);

  // A condition within a command has to equal the same text parsed alone, source included. This
  // also shows that the comment and the space before it are not part of the source.
  PlayCommand expect = ParseOne("expect value A.b >= 3 # at least three");
  ASSERT_TRUE(expect.condition.has_value());
  auto alone = ParsePlayCondition("value A.b >= 3");
  ASSERT_TRUE(std::holds_alternative<PlayCondition>(alone));
  EXPECT_EQ(*expect.condition, std::get<PlayCondition>(alone));
}

// `fragment` is a part of the expected message. The file name and line number are checked
// separately, and many rows leave out the command's name too.
struct ErrorCase {
  std::string_view line;
  std::string_view fragment;
};

TEST(PlayScriptTest, RejectsMalformedLinesWithTheirLineNumber) {
  // Verbs are case-sensitive, so `Scene` is unknown. Numbers are plain decimals: inf, nan and
  // hexadecimal are refused, and so is a second sign. An integer too large to hold, such as
  // 99999999999, gets the same message as one that is no integer. For `until` the last two words
  // have to be an unquoted "timeout" and its number: in `timeout 5 more` they are "5 more", so the
  // timeout counts as missing. A quoted "C.d" after `value` is text and not the name of another
  // value, so it is refused.
  const std::vector<ErrorCase> cases = {
      // Unknown commands.
      {"jump 3", "unknown command 'jump'"},
      // A line's own text comes back with its control characters escaped.
      {"\x1b[2Jjump", "unknown command '\\x1b[2Jjump'"},
      {"Scene Menu", "unknown command 'Scene'"},
      // Missing and extra arguments.
      {"frames", "frames: missing argument (usage: frames N)"},
      {"frames 1 2", "frames: extra argument '2'"},
      {"pause now", "pause: extra argument 'now'"},
      {"press", "press: missing argument"},
      {"press A b c", "press: extra argument 'c'"},
      {"set int level", "set: missing argument"},
      {"ads unit main", "ads: missing argument"},
      {"ads banner ready now", "ads: extra argument 'now'"},
      {"expect", "expect: missing argument"},
      // Bad numbers.
      {"frames 1.5", "frames: '1.5' is not a non-negative integer"},
      {"frames -1", "'-1' is not a non-negative integer"},
      {"frames 99999999999", "'99999999999' is not a non-negative integer"},
      {"dt 0", "dt: '0' is not a positive number"},
      {"dt 1.5x", "dt: '1.5x' is not a number"},
      {"wait -1", "wait: '-1' is a negative number"},
      {"wait inf", "'inf' is not a number"},
      {"wait nan", "'nan' is not a number"},
      {"wait 0x10", "'0x10' is not a number"},
      {"wait 1e", "'1e' is not a number"},
      {"wait .", "'.' is not a number"},
      {"wait +-1", "'+-1' is not a number"},
      {"wait 1e999", "'1e999' is not a number"},
      {"slide A.b fast", "slide: 'fast' is not a number"},
      {"joystick 1.5 0", "joystick: '1.5' is outside -1..1"},
      {"joystick left 0", "joystick: 'left' is not a number"},
      {"joystick 1", "joystick"},
      {"drag 1 2 3 x", "drag: 'x' is not a number"},
      {"drag 1 2 3", "drag"},
      {"set int level 1.5", "set: '1.5' is not an int"},
      {"set int level +-1", "set: '+-1' is not an int"},
      {"set float volume loud", "set: 'loud' is not a float"},
      {"device memory lots", "device: 'lots' is not a non-negative integer"},
      // Bad enum words.
      {"set bool x 1", "set: 'bool' is not one of int|float|string"},
      {"device platform watch", "device: 'watch' is not one of phone|tablet|desktop"},
      {"device colour red", "device: 'colour' is not one of memory|platform"},
      {"ads video ready",
       "ads: 'video' is not one of interstitial|rewarded|banner|mrec|appopen|unit|delay|close"},
      {"ads banner complete", "ads: 'complete' is not one of ready|none|fail"},
      {"ads unit main maybe", "ads: 'maybe' is not one of ok|fail"},
      {"focus away", "focus: 'away' is not one of lost|gained"},
      {"autopilot yes", "autopilot: 'yes' is not one of on|off"},
      // Bad names.
      {"screenshot shot.jpg", "screenshot: 'shot.jpg' does not end in .png"},
      {"screenshot .png", "screenshot: '.png' does not end in .png"},
      {"call Restart", "call: 'Restart' is not a Class.Op name"},
      {"press \"\"", "press: empty name"},
      // Quoting.
      {"press \"Go", "unterminated quote"},
      {"press \"Go\\\"", "unterminated quote"},
      {"press \"Go\"now", "missing space after the quoted word \"Go\""},
      {"press Go\"", "stray quote in 'Go\"'"},
      // `until` without its timeout.
      {"until scene Menu", "until: missing 'timeout S' at the end"},
      {"until scene Menu timeout", "until: 'timeout' needs a number of seconds"},
      {"until scene Menu timeout soon", "until: 'soon' is not a number"},
      {"until scene Menu timeout -1", "until: '-1' is a negative number"},
      {"until scene Menu timeout 5 more", "until: missing 'timeout S' at the end"},
      {"until timeout 5", "until: missing condition before 'timeout'"},
      {"until log \"timeout\" 5", "until: missing 'timeout S' at the end"},
      // Bad conditions.
      {"expect frob X", "expect: bad condition 'frob X': unknown condition 'frob'"},
      {"expect not", "bad condition 'not': missing condition"},
      {"until not not timeout 1", "until: bad condition 'not not': missing condition"},
      {"expect scene", "bad condition 'scene': missing argument (usage: scene NAME|N)"},
      {"expect text A.b", "bad condition 'text A.b': missing argument"},
      {"expect active A.b c", "bad condition 'active A.b c': extra argument 'c'"},
      {"expect active \"\"", "empty name"},
      {"expect quality high", "'high' is not a non-negative integer"},
      {"expect value A.b ~ 3", "'~' is not one of ==|!=|<|>|<=|>="},
      {"expect value A.b < true", "'<' cannot compare with true"},
      {"expect value A.b maybe", "'maybe' is not a number or true|false"},
      {"expect value A.b 3x", "'3x' is not a number or true|false"},
      {"expect value A.b \"C.d\"", "'C.d' is not a number or true|false"},
      {"expect logs horn", "missing argument (usage: logs \"T\" [OP] N)"},
      {"expect logs horn 1.5", "'1.5' is not a non-negative integer"},
      {"expect logs horn ~ 1", "'~' is not one of ==|!=|<|>|<=|>="},
      {"expect advert banner", "'banner' is not one of interstitial|rewarded|appopen"},
      {"expect banner top", "'top' is not one of standard|mrec"},
      {"expect loads inter-high", "missing argument (usage: loads UNIT [OP] N)"},
      {"expect shown inter-high -1", "'-1' is not a non-negative integer"},
      {"ads delay -1", "ads: '-1' is a negative number of seconds"},
      {"ads close now", "ads: extra argument 'now'"},
      {"activate Canvas", "activate: missing argument"},
      {"activate Canvas on", "activate: 'on' is not one of true|false"},
      {"expect timescale true", "'true' is not a number"},
      {"expect anim A.b Open yes", "'yes' is not one of true|false"},
      {"expect anim A.b \"\" true", "empty parameter name"},
      {"expect pref int level x", "'x' is not an int"},
      {"expect pref char level x", "'char' is not one of int|float|string"},
      {"expect pref level gone", "expected 'missing' after the key, got 'gone'"},
      // Raw input.
      {"pointer press 0 1 2", "pointer: 'press' is not one of down|move|up"},
      {"pointer down -1 1 2", "pointer: '-1' is not a non-negative integer"},
      {"pointer down x 1 2", "pointer: 'x' is not a non-negative integer"},
      {"pointer down 0 1", "pointer: missing argument (usage: pointer down|move|up ID X Y)"},
      {"pointer down 0 1 2 3", "pointer: extra argument '3'"},
      {"pointer move 0 left 2", "pointer: 'left' is not a number"},
      {"pointer up 0 2e6 0", "pointer: '2e6' is outside -1e6..1e6 canvas units"},
      {"pointer up 0 0 1e39", "pointer: '1e39' is too large for a float"},
      {"key press Horn", "key: 'press' is not one of down|up"},
      {"key down Up", "key: 'Up' is not a key of the game (SpeedUp|SpeedDown|Brake|"},
      {"key down speedup", "key: 'speedup' is not a key of the game"},
      {"key down", "key: missing argument (usage: key down|up NAME)"},
      {"key up Horn Horn", "key: extra argument 'Horn'"},
      {"screen 0 720", "screen: '0' is not 1 to 65536 pixels"},
      {"screen 1280 70000", "screen: '70000' is not 1 to 65536 pixels"},
      {"screen 1280.5 720", "screen: '1280.5' is not a non-negative integer"},
      {"screen 1280", "screen: missing argument (usage: screen W H)"},
      {"layout", "layout: missing argument (usage: layout NAME [help])"},
      {"layout map keys", "layout: 'keys' is not one of help"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Good lines around the bad one, so the number reported is the bad line's own.
    std::string script = "dt 0.02\n\n" + std::string(c.line) + "\nframes 1\n";
    // The blank second line counts too, which puts the bad line at 3. The good line after it must
    // not hide the error or shift its number.
    auto result = ParsePlayScript("t.play", script);
    // Has to stop the test here, since std::get below throws when the line was accepted after all.
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    const std::string& message = std::get<std::string>(result);
    EXPECT_TRUE(message.starts_with("t.play:3: ")) << message;
    EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    // Matters for the row with an escape character: an error quotes the script's own text, and a
    // raw control sequence in it would reach the terminal that shows the message.
    EXPECT_FALSE(HasControls(message)) << message;
  }
}

// Numbers that parse as doubles but that the runner converts to floats, counts in frames or
// reads back as doubles: each would end the run with an exception halfway through.
TEST(PlayScriptTest, RefusesNumbersTheRunnerCannotHold) {
  // A float ends near 3.4e38, so 1e39 is too large, while 3e38 fits but lies far outside the
  // canvas range of `drag`. At the small end the line is drawn at normal floats: 1e-40 could still
  // be held with reduced precision, yet it is refused like 1e-50. Values such as 1e-310 are below
  // the normal doubles too and get a different message, "not a float" or "out of range". Times
  // have limits of their own: a step of 1e-6 to 1 second, and waits of up to 1e7 seconds.
  const std::vector<ErrorCase> cases = {
      {"set float k 1e39", "set: '1e39' is too large for a float"},
      {"set float k -1e39", "set: '-1e39' is too large for a float"},
      {"set float k 1e-50", "set: '1e-50' is too close to zero for a float"},
      {"set float k 1e-310", "set: '1e-310' is not a float"},
      {"slide A.b 1e308", "slide: '1e308' is too large for a float"},
      {"slide A.b 1e-40", "slide: '1e-40' is too close to zero for a float"},
      {"joystick 1e-50 0", "joystick: '1e-50' is too close to zero for a float"},
      {"drag 1e39 0 0 0", "drag: '1e39' is too large for a float"},
      {"drag 0 0 3e38 0", "drag: '3e38' is outside -1e6..1e6 canvas units"},
      {"drag 0 0 0 -2000000", "drag: '-2000000' is outside -1e6..1e6 canvas units"},
      {"dt 1e-50", "dt: '1e-50' is not a frame step of 1e-6 to 1 seconds"},
      {"dt 1e30", "dt: '1e30' is not a frame step of 1e-6 to 1 seconds"},
      {"wait 1e300", "wait: '1e300' is more than 1e7 seconds"},
      {"until scene Menu timeout 1e20", "until: '1e20' is more than 1e7 seconds"},
      {"expect value A.b 1e-310", "'1e-310' is not a number (out of range)"},
      {"expect value A.b < 1e999", "'1e999' is not a number (out of range)"},
      {"expect timescale 1e-320", "'1e-320' is not a number (out of range)"},
      {"expect pref float k 1e39", "'1e39' is too large for a float"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.line);
    auto result = ParsePlayScript("t.play", "frames 1\n" + std::string(c.line) + "\n");
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    const std::string& message = std::get<std::string>(result);
    EXPECT_TRUE(message.starts_with("t.play:2: ")) << message;
    EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
  }
}

// The edges of those ranges still parse.
TEST(PlayScriptTest, TakesNumbersAtTheEdgesOfWhatTheRunnerHolds) {
  // 3.4e38 is just below the largest float and 1.2e-38 just above the smallest normal one. Zero is
  // accepted although tiny values are not, because it is held exactly. The limits of `drag`, `dt`
  // and `wait` are themselves allowed. `expect value` compares as a double, so 1e300 and 1e-300,
  // which no float could hold, still parse.
  for (const char* line :
       {"set float k 3.4e38", "set float k 1.2e-38", "set float k 0", "slide A.b -3e38",
        "joystick -1 1e-30", "drag -1e6 0 1e6 0.5", "dt 1e-6", "dt 1", "wait 1e7",
        "expect value A.b 1e300", "expect value A.b 1e-300"}) {
    SCOPED_TRACE(line);
    auto result = ParsePlayScript("t.play", line);
    // The error text is fetched only when the check fails; on success the variant holds no string
    // to get.
    EXPECT_TRUE(std::holds_alternative<PlayScript>(result)) << std::get<std::string>(result);
  }
}

TEST(PlayScriptTest, StandaloneConditionErrorsNameTheCondition) {
  // There is no script around the condition, so the message has no file name or line number and
  // starts with "bad condition".
  auto unknown = ParsePlayCondition("frob X");
  ASSERT_TRUE(std::holds_alternative<std::string>(unknown));
  EXPECT_EQ(std::get<std::string>(unknown), "bad condition 'frob X': unknown condition 'frob'");

  // With the quote left open the condition is not quoted back; the message gives only the reason.
  auto unterminated = ParsePlayCondition("log \"never closed");
  ASSERT_TRUE(std::holds_alternative<std::string>(unterminated));
  EXPECT_EQ(std::get<std::string>(unterminated), "bad condition: unterminated quote");

  // The comment is removed first, which leaves an empty condition, shown as a pair of quotes with
  // nothing between them. For a condition this is an error, while a script holding only a comment
  // is valid.
  auto empty = ParsePlayCondition("  # nothing here");
  ASSERT_TRUE(std::holds_alternative<std::string>(empty));
  EXPECT_EQ(std::get<std::string>(empty), "bad condition '': missing condition");
}

// A realistic script, reused with one line broken at a time.
class PlayScriptFileTest : public ::testing::Test {
 protected:
  std::vector<std::string> lines_ = {
      "# Buy a train with coins stored before start",     // 1
      "set int coins 5000",                               // 2
      "device memory 3097",                               // 3
      "",                                                 // 4
      "scene Menu",                                       // 5
      "  # wait for the shop to open",                    // 6
      "until active Shop.panel timeout 5",                // 7
      "press BuyTrain 3",                                 // 8
      "\t",                                               // 9
      "expect pref int coins 2000   # price of train 3",  // 10
      "expect toast \"Train bought\"",                    // 11
  };

  // Ends every line with a newline, the last one included; text appended to the result therefore
  // starts a line of its own, number 12.
  std::string Join() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\n";
    return text;
  }
};

TEST_F(PlayScriptFileTest, NumbersCommandsByTheirLineCountingBlanksAndComments) {
  auto result = ParsePlayScript("buy.play", Join());
  ASSERT_TRUE(std::holds_alternative<PlayScript>(result)) << std::get<std::string>(result);
  const PlayScript& script = std::get<PlayScript>(result);
  EXPECT_EQ(script.file, "buy.play");
  // Collected into two lists so that a failure shows all the numbers or verbs at once and not just
  // the first that differs.
  std::vector<int> numbers;
  std::vector<Verb> verbs;
  for (const PlayCommand& command : script.commands) {
    numbers.push_back(command.line);
    verbs.push_back(command.verb);
  }
  // Eleven lines less the four without a command leave these seven. A parser that counted commands
  // instead of lines would give 1 to 7.
  EXPECT_EQ(numbers, (std::vector<int>{2, 3, 5, 7, 8, 10, 11}));
  EXPECT_EQ(verbs, (std::vector<Verb>{Verb::Set, Verb::Device, Verb::Scene, Verb::Until,
                                      Verb::Press, Verb::Expect, Verb::Expect}));
}

TEST_F(PlayScriptFileTest, WindowsLineEndsAndAMissingFinalNewlineReadTheSame) {
  std::string crlf;
  for (const std::string& line : lines_) crlf += line + "\r\n";
  // Removes the two characters of the last line end, so this one text tests both carriage returns
  // and a missing final newline.
  crlf.resize(crlf.size() - 2);
  auto lfResult = ParsePlayScript("buy.play", Join());
  auto crlfResult = ParsePlayScript("buy.play", crlf);
  ASSERT_TRUE(std::holds_alternative<PlayScript>(lfResult));
  ASSERT_TRUE(std::holds_alternative<PlayScript>(crlfResult)) << std::get<std::string>(crlfResult);
  EXPECT_EQ(std::get<PlayScript>(crlfResult).commands, std::get<PlayScript>(lfResult).commands);
}

TEST_F(PlayScriptFileTest, AnErrorOnAnyLineReturnsOnlyThatLinesMessage) {
  lines_[7] = "press";          // line 8
  lines_[9] = "expect frob 1";  // line 10: a second error, never reached
  auto result = ParsePlayScript("buy.play", Join());
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_EQ(std::get<std::string>(result),
            "buy.play:8: press: missing argument (usage: press OP [ARG])");
}

TEST_F(PlayScriptFileTest, AnErrorOnTheLastLineWithoutNewlineIsStillFound) {
  // The eleven good lines come first and the bad one is left without a line end. A parser that
  // handled a line only on meeting its newline would accept this script.
  std::string text = Join() + "autopilot maybe";
  auto result = ParsePlayScript("buy.play", text);
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_EQ(std::get<std::string>(result), "buy.play:12: autopilot: 'maybe' is not one of on|off");
}

TEST(PlayScriptTest, AnEmptyOrCommentOnlyScriptHasNoCommands) {
  // The first text is empty, the second has just line ends, and the third ends in a comment
  // without a newline. Each has to give a script with no commands and not an error.
  for (std::string_view text : {"", "\n\n", "# nothing yet\n   # still nothing"}) {
    auto result = ParsePlayScript("empty.play", text);
    ASSERT_TRUE(std::holds_alternative<PlayScript>(result));
    EXPECT_TRUE(std::get<PlayScript>(result).commands.empty());
  }
}

}  // namespace
}  // namespace ts
