// Play scripts: the text files that drive the game headless in every end-to-end test, demo and
// benchmark. This is the language's list of commands and conditions and its parser, which turns a
// whole file into commands before a single frame runs, so a typo on line 40 is reported before the
// first 39 lines have changed anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ts {

// The language, one row a command and one a condition. The parser (PlayScript.cpp) and the runner
// (PlayRunner.cpp) each read these lists, so a new command or condition is one row here, with the
// reader and the handler it names.
//
//   X(Verb, "usage", fewest words, most words, reader, handler, flags)
//
// The usage starts with the command's name and is quoted in its messages. The reader checks the
// words after the name before anything runs (nullptr: their count is all there is to check); the
// handler is the PlayRunner member that carries the command out. The flags: kStartsGame, the first
// of these starts the game before it runs; kRecorded, a recording of the run keeps the line as the
// script wrote it (input, focus and frames are recorded as they reach the game instead).
// clang-format off
#define TS_PLAY_COMMANDS(X) \
  X(Scene, "scene NAME|N", 1, 1, ReadName, LoadNamedScene, kStartsGame | kRecorded) \
  X(Dt, "dt S", 1, 1, ReadDt, SetStep, kNoFlags) \
  X(Frames, "frames N", 1, 1, ReadFrames, RunFrames, kStartsGame) \
  X(Wait, "wait S", 1, 1, ReadWait, Wait, kStartsGame) \
  X(Until, "until COND timeout S", 1, kAnyCount, ReadUntil, Until, kStartsGame) \
  X(Press, "press OP [ARG]", 1, 2, ReadName, Point, kNoFlags) \
  X(Down, "down OP", 1, 1, ReadName, Point, kNoFlags) \
  X(Up, "up OP", 1, 1, ReadName, Point, kNoFlags) \
  X(Slide, "slide Class.field V", 2, 2, ReadSlide, Slide, kRecorded) \
  X(Joystick, "joystick H V", 2, 2, ReadJoystick, PushJoystick, kRecorded) \
  X(Drag, "drag X0 Y0 X1 Y1", 4, 4, ReadDrag, Drag, kNoFlags) \
  X(Call, "call Class.Op [ARG]", 1, 2, ReadCall, Call, kRecorded) \
  X(Set, "set int|float|string KEY V", 3, 3, ReadSet, SetPref, kRecorded) \
  X(Delete, "delete KEY", 1, 1, ReadName, DeletePref, kRecorded) \
  X(Device, "device memory MB, or device platform phone|tablet|desktop", \
    2, 2, ReadDevice, SetDevice, kRecorded) \
  X(Ads, "ads KIND ready|none|fail, ads rewarded complete|skip, ads unit UNIT ok|fail, " \
         "ads delay S, or ads close", \
    1, 3, ReadAds, SteerAds, kRecorded) \
  X(Focus, "focus lost|gained", 1, 1, ReadFocus, SetFocus, kNoFlags) \
  X(Pause, "pause", 0, 0, nullptr, Pause, kNoFlags) \
  X(Resume, "resume", 0, 0, nullptr, Resume, kNoFlags) \
  X(Activate, "activate NAME true|false", 2, 2, ReadActivate, Activate, kRecorded) \
  X(Autopilot, "autopilot on|off", 1, 1, ReadAutopilot, SetAutopilot, kRecorded) \
  X(Screenshot, "screenshot FILE.png", 1, 1, ReadScreenshot, Screenshot, kNoFlags) \
  X(Print, "print NAME", 1, 1, ReadName, Print, kNoFlags) \
  X(Expect, "expect COND", 1, kAnyCount, ReadExpect, Expect, kNoFlags) \
  X(Pointer, "pointer down|move|up ID X Y", 4, 4, ReadPointer, RawPointer, kNoFlags) \
  X(Key, "key down|up NAME", 2, 2, ReadKey, Key, kNoFlags) \
  X(Screen, "screen W H", 2, 2, ReadScreen, SetScreen, kNoFlags) \
  X(Layout, "layout NAME [help]", 1, 2, ReadLayout, CheckLayout, kNoFlags)

//   X(Kind, "usage", fewest words, most words, reader, check)
//
// The reader fills the condition from the words after the name; the check is the PlayRunner
// member that tells whether the condition holds in the running game, and what was there.
#define TS_PLAY_CONDITIONS(X) \
  X(Scene, "scene NAME|N", 1, 1, ReadSubject, CheckScene) \
  X(Quality, "quality N", 1, 1, ReadQuality, CheckQuality) \
  X(Active, "active NAME", 1, 1, ReadSubject, CheckActive) \
  X(Inactive, "inactive NAME", 1, 1, ReadSubject, CheckActive) \
  X(Text, "text NAME \"T\"", 2, 2, ReadText, CheckText) \
  X(Value, "value NAME [OP] V", 2, 3, ReadValue, CheckValue) \
  X(Pref, "pref int|float|string KEY V, or pref KEY missing", 2, 3, ReadPref, CheckPref) \
  X(Timescale, "timescale [OP] V", 1, 2, ReadTimescale, CheckTimescale) \
  X(Log, "log \"T\"", 1, 1, ReadLogText, CheckLog) \
  X(NoLog, "nolog \"T\"", 1, 1, ReadLogText, CheckLog) \
  X(Logs, "logs \"T\" [OP] N", 2, 3, ReadLogCount, CountLogs) \
  X(Toast, "toast \"T\"", 1, 1, ReadLogText, CheckToast) \
  X(Playing, "playing NAME", 1, 1, ReadSubject, CheckPlaying) \
  X(Anim, "anim NAME PARAM true|false", 3, 3, ReadAnim, CheckAnim) \
  X(Advert, "advert interstitial|rewarded|appopen", 1, 1, ReadAdvertKind, CheckAdvert) \
  X(Banner, "banner standard|mrec", 1, 1, ReadBannerKind, CheckBanner) \
  X(Loads, "loads UNIT [OP] N", 2, 3, ReadUnitCount, CountAdverts) \
  X(Shown, "shown UNIT [OP] N", 2, 3, ReadUnitCount, CountAdverts)
// clang-format on

// One condition of `expect` or `until`, checked by the runner against the running game. Members
// carry {} so that designated initializers may leave them out without a -Wextra complaint.
struct PlayCondition {
  enum class Kind {
#define TS_CONDITION_KIND(kind, ...) kind,
    TS_PLAY_CONDITIONS(TS_CONDITION_KIND)
#undef TS_CONDITION_KIND
  };
  Kind kind;
  bool negated = false;        // "not COND" (may nest: "not not X" flips twice)
  std::string subject{};       // scene name or number; Class.field name; pref key; log/toast text;
                               // advert kind; banner kind; ad unit
  std::string compare = "==";  // Value and Timescale: one of == < > <= >= !=
  std::string literal{};       // expected text / number / true|false / pref value / anim true|false
  bool literalIsName = false;  // Value: the literal is another Class.field to compare with
  std::string prefType{};      // Pref: int|float|string; empty for "pref KEY missing"
  std::string animParam{};     // Anim: the parameter name
  std::string source{};  // the condition as written, for messages ("expected <source>, got ...")

  friend bool operator==(const PlayCondition&, const PlayCondition&) = default;
};

// One line of a script after parsing. Arguments keep their text; the runner resolves names.
struct PlayCommand {
  enum class Verb {
#define TS_COMMAND_VERB(verb, ...) verb,
    TS_PLAY_COMMANDS(TS_COMMAND_VERB)
#undef TS_COMMAND_VERB
  };
  Verb verb;
  int line;                                  // 1-based line in the file
  std::vector<std::string> args{};           // the words after the verb, quotes removed
  std::optional<PlayCondition> condition{};  // Until and Expect
  double seconds = 0;                        // Until: the timeout; Dt and Wait: the value
  std::string source{};                      // the line as written, without its comment

  friend bool operator==(const PlayCommand&, const PlayCommand&) = default;
};

// A parsed script: every command of the file, in order.
struct PlayScript {
  std::string file;
  std::vector<PlayCommand> commands{};
};

// Parses a whole script before anything runs. On the first malformed line returns the message
// "FILE:LINE: what is wrong" and no commands at all.
std::variant<PlayScript, std::string> ParsePlayScript(const std::string& file,
                                                      std::string_view text);

// Parses a condition alone (the words after `expect`). Errors start with "bad condition".
std::variant<PlayCondition, std::string> ParsePlayCondition(std::string_view text);

}  // namespace ts
