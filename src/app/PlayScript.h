// Play scripts: the text files that drive the game headless in every end-to-end test, demo and
// benchmark. This is only the parser; it turns a whole file into commands before a single frame
// runs, so a typo on line 40 is reported before the first 39 lines have changed anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ts {

// One condition of `expect` or `until`, checked by the runner against the running game. Members
// carry {} so that designated initializers may leave them out without a -Wextra complaint.
struct PlayCondition {
  enum class Kind {
    Scene,
    Quality,
    Active,
    Inactive,
    Text,
    Value,
    Pref,
    PrefMissing,
    Timescale,
    Log,
    NoLog,
    Logs,
    Toast,
    Playing,
    Anim,
    Advert,
    Banner,
    Loads,
    Shown
  };
  Kind kind;
  bool negated = false;        // "not COND" (may nest: "not not X" flips twice)
  std::string subject{};       // scene name or number; Class.field name; pref key; log/toast text;
                               // advert kind; banner kind; ad unit
  std::string compare = "==";  // Value and Timescale: one of == < > <= >= !=
  std::string literal{};       // expected text / number / true|false / pref value / anim true|false
  bool literalIsName = false;  // Value: the literal is another Class.field to compare with
  std::string prefType{};      // Pref: int|float|string
  std::string animParam{};     // Anim: the parameter name
  std::string source{};  // the condition as written, for messages ("expected <source>, got ...")

  friend bool operator==(const PlayCondition&, const PlayCondition&) = default;
};

// One line of a script after parsing. Arguments keep their text; the runner resolves names.
struct PlayCommand {
  enum class Verb {
    Scene,
    Dt,
    Frames,
    Wait,
    Until,
    Press,
    Down,
    Up,
    Slide,
    Joystick,
    Drag,
    Call,
    Set,
    Delete,
    Device,
    Ads,
    Focus,
    Pause,
    Resume,
    Activate,
    Autopilot,
    Screenshot,
    Print,
    Expect,
    Pointer,
    Key,
    Screen,
    Layout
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
