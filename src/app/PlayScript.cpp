#include "app/PlayScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <span>
#include <utility>

#include "app/GameKeys.h"
#include "platform/core/Log.h"

namespace ts {
namespace {

using Verb = PlayCommand::Verb;
using Kind = PlayCondition::Kind;

// Anything wrong with a line. Thrown deep inside a line's parse and caught at the two entry points,
// which turn it into the returned message; nothing half-parsed ever escapes.
struct SyntaxError {
  std::string message;
};

[[noreturn]] void Fail(std::string message) {
  throw SyntaxError{std::move(message)};
}

std::string Quote(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// One word of a line: its text with quotes and escapes removed, and the word as written (a view
// into the line), so a condition can be quoted back in messages exactly as the author typed it.
struct Word {
  std::string text;
  std::string_view raw;
};
using Words = std::span<const Word>;

// Keywords only count when written bare, so `log "timeout"` stays a text.
bool IsBare(const Word& word, std::string_view keyword) {
  return word.text == keyword && !word.raw.starts_with('"');
}

// The words as written, from the first to the last, with the spacing the author used.
std::string SourceOf(Words words) {
  if (words.empty()) return "";
  const char* begin = words.front().raw.data();
  const char* end = words.back().raw.data() + words.back().raw.size();
  return std::string(begin, end);
}

// Carriage returns count as spaces, so scripts saved with Windows line ends read the same.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool EndsWord(std::string_view line, size_t i) {
  return i == line.size() || IsSpace(line[i]) || line[i] == '#';
}

// Reads the quoted word that opens at line[i]; returns the position after the closing quote.
size_t ReadQuoted(std::string_view line, size_t i, std::string& text) {
  for (++i; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') return i + 1;
    bool escape = c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\');
    if (escape) c = line[++i];
    text += c;
  }
  Fail("unterminated quote");
}

// Reads a bare word that starts at line[i]; returns the position after it.
size_t ReadBare(std::string_view line, size_t i, std::string& text) {
  size_t begin = i;
  for (; !EndsWord(line, i); ++i) {
    // A quote glued to a word is almost always a missing space; guessing would hide the typo.
    if (line[i] == '"') Fail("stray quote in " + Quote(line.substr(begin, i + 1 - begin)));
    text += line[i];
  }
  return i;
}

std::vector<Word> SplitWords(std::string_view line) {
  std::vector<Word> words;
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i == line.size() || line[i] == '#') return words;
    size_t begin = i;
    Word word;
    if (line[i] == '"') {
      i = ReadQuoted(line, i, word.text);
      if (!EndsWord(line, i)) Fail("missing space after the quoted word \"" + word.text + "\"");
    } else {
      i = ReadBare(line, i, word.text);
    }
    word.raw = line.substr(begin, i - begin);
    words.push_back(std::move(word));
  }
}

// The number forms a script may use: optional sign, digits with an optional fraction (or a
// fraction alone), optional exponent. No hex, no inf or nan, nothing after.
bool IsDecimal(std::string_view s) {
  size_t i = 0;
  auto skipDigits = [&] {
    size_t begin = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return i - begin;
  };
  auto skipSign = [&] {
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  };
  skipSign();
  size_t digits = skipDigits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    digits += skipDigits();
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    skipSign();
    if (skipDigits() == 0) return false;
  }
  return i == s.size();
}

// from_chars reads no leading plus, but authors write "+1.5" and mean it.
std::string_view WithoutPlus(std::string_view s) {
  return s.size() > 1 && s[0] == '+' && s[1] != '-' ? s.substr(1) : s;
}

// A number a double holds at full precision. Denormal ones are refused with those past the range:
// the runner's own conversions report both as out of range, mid-run.
std::optional<double> ToNumber(std::string_view s) {
  if (!IsDecimal(s)) return std::nullopt;
  s = WithoutPlus(s);
#if defined(__cpp_lib_to_chars)
  double value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if (value != 0 && std::fabs(value) < std::numeric_limits<double>::min()) return std::nullopt;
  return value;
#else
  // The WebAssembly toolchain's C++ library reads no floating-point from_chars; the text is a plain
  // decimal by now and the program keeps the "C" locale, so strtod reads it the same way.
  const std::string text(s);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
  return value;
#endif
}

// Why `value` cannot be held as a float (sliders, pointers, stored floats, the frame step);
// "" when it can.
std::string FloatProblem(double value) {
  if (std::fabs(value) > std::numeric_limits<float>::max()) return "too large for a float";
  if (value != 0 && std::fabs(value) < std::numeric_limits<float>::min()) {
    return "too close to zero for a float";
  }
  return "";
}

// Integers fit an int: that is what the store and the engine hold.
std::optional<int> ToInteger(std::string_view s) {
  s = WithoutPlus(s);
  int value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

double Number(const Word& word) {
  std::optional<double> value = ToNumber(word.text);
  if (!value && IsDecimal(word.text)) Fail(Quote(word.text) + " is not a number (out of range)");
  if (!value) Fail(Quote(word.text) + " is not a number");
  return *value;
}

double FloatNumber(const Word& word) {
  const double value = Number(word);
  if (std::string problem = FloatProblem(value); !problem.empty()) {
    Fail(Quote(word.text) + " is " + problem);
  }
  return value;
}

// A wait or timeout counts its frames in a long at the smallest step below; a month of game time
// is longer than any script means.
constexpr double kLongestSeconds = 1e7;
constexpr double kShortestStep = 1e-6;
constexpr double kLongestStep = 1;

double NonNegativeSeconds(const Word& word) {
  double seconds = Number(word);
  if (seconds < 0) Fail(Quote(word.text) + " is a negative number of seconds");
  if (seconds > kLongestSeconds) Fail(Quote(word.text) + " is more than 1e7 seconds");
  return seconds;
}

int NonNegativeInteger(const Word& word) {
  std::optional<int> value = ToInteger(word.text);
  if (!value || *value < 0) Fail(Quote(word.text) + " is not a non-negative integer");
  return *value;
}

void RequireName(const Word& word) {
  if (word.text.empty()) Fail("empty name");
}

void RequireOneOf(const Word& word, std::initializer_list<std::string_view> choices) {
  std::string list;
  for (std::string_view choice : choices) {
    if (word.text == choice) return;
    list += list.empty() ? "" : "|";
    list += choice;
  }
  Fail(Quote(word.text) + " is not one of " + list);
}

void RequireCount(Words args, size_t min, size_t max, std::string_view usage) {
  if (args.size() < min) Fail("missing argument (usage: " + std::string(usage) + ")");
  if (args.size() > max) {
    Fail("extra argument " + Quote(args[max].text) + " (usage: " + std::string(usage) + ")");
  }
}

// Stored settings are typed; a value that the store would reject is caught here, not mid-run.
void RequireTyped(const Word& type, const Word& value) {
  RequireOneOf(type, {"int", "float", "string"});
  if (type.text == "int" && !ToInteger(value.text)) Fail(Quote(value.text) + " is not an int");
  if (type.text == "float" && !ToNumber(value.text)) Fail(Quote(value.text) + " is not a float");
  if (type.text == "float") FloatNumber(value);
}

// Conditions ---------------------------------------------------------------------------------

// Reads "[OP] V" at the end of `value` and `timescale`.
void ReadComparison(Words rest, bool allowBooleans, PlayCondition& condition) {
  if (rest.size() == 2) {
    RequireOneOf(rest[0], {"==", "!=", "<", ">", "<=", ">="});
    condition.compare = rest[0].text;
  }
  const Word& value = rest.back();
  condition.literal = value.text;
  if (allowBooleans && (value.text == "true" || value.text == "false")) {
    if (condition.compare != "==" && condition.compare != "!=") {
      Fail(Quote(condition.compare) + " cannot compare with " + value.text);
    }
    return;
  }
  if (IsDecimal(value.text)) {
    Number(value);
    return;
  }
  // Another name reads like `Class.field`; a bare word without a dot is a typo, not a name.
  if (allowBooleans && value.text.find('.') != std::string::npos && !value.raw.starts_with('"')) {
    condition.literalIsName = true;
    return;
  }
  Fail(Quote(value.text) + (allowBooleans ? " is not a number or true|false, nor a Class.field name"
                                          : " is not a number"));
}

void ReadSubject(Words args, PlayCondition& condition) {
  RequireName(args[0]);
  condition.subject = args[0].text;
}

void ReadText(Words args, PlayCondition& condition) {
  ReadSubject(args, condition);
  condition.literal = args[1].text;
}

void ReadQuality(Words args, PlayCondition& condition) {
  NonNegativeInteger(args[0]);
  condition.literal = args[0].text;
}

void ReadValue(Words args, PlayCondition& condition) {
  ReadSubject(args, condition);
  ReadComparison(args.subspan(1), true, condition);
}

void ReadTimescale(Words args, PlayCondition& condition) {
  ReadComparison(args, false, condition);
}

void ReadPref(Words args, PlayCondition& condition) {
  if (args.size() == 2) {
    if (!IsBare(args[1], "missing"))
      Fail("expected 'missing' after the key, got " + Quote(args[1].text));
    ReadSubject(args, condition);
    return;
  }
  RequireTyped(args[0], args[2]);
  RequireName(args[1]);
  condition.prefType = args[0].text;
  condition.subject = args[1].text;
  condition.literal = args[2].text;
}

void ReadLogText(Words args, PlayCondition& condition) {
  condition.subject = args[0].text;
}

// `logs "T" [OP] N`: the text, then a whole count compared like a value.
void ReadLogCount(Words args, PlayCondition& condition) {
  condition.subject = args[0].text;
  ReadComparison(args.subspan(1), false, condition);
  NonNegativeInteger(args.back());
}

void ReadAnim(Words args, PlayCondition& condition) {
  ReadSubject(args, condition);
  if (args[1].text.empty()) Fail("empty parameter name");
  RequireOneOf(args[2], {"true", "false"});
  condition.animParam = args[1].text;
  condition.literal = args[2].text;
}

void ReadAdvertKind(Words args, PlayCondition& condition) {
  RequireOneOf(args[0], {"interstitial", "rewarded", "appopen"});
  condition.subject = args[0].text;
}

void ReadBannerKind(Words args, PlayCondition& condition) {
  RequireOneOf(args[0], {"standard", "mrec"});
  condition.subject = args[0].text;
}

// `loads UNIT [OP] N` and `shown UNIT [OP] N`: an ad unit, then a whole count.
void ReadUnitCount(Words args, PlayCondition& condition) {
  ReadSubject(args, condition);
  ReadComparison(args.subspan(1), false, condition);
  NonNegativeInteger(args.back());
}

// A command's or condition's name is the first word of its usage.
constexpr std::string_view NameIn(std::string_view usage) {
  return usage.substr(0, usage.find(' '));
}

struct ConditionRule {
  Kind kind;
  std::string_view usage;
  size_t minArgs;
  size_t maxArgs;
  void (*read)(Words args, PlayCondition& condition);
};

const ConditionRule kConditionRules[] = {
#define TS_CONDITION_RULE(kind, usage, fewest, most, read, check) \
  {Kind::kind, usage, fewest, most, read},
    TS_PLAY_CONDITIONS(TS_CONDITION_RULE)
#undef TS_CONDITION_RULE
};

PlayCondition ReadCondition(Words words) {
  size_t nots = 0;
  while (nots < words.size() && IsBare(words[nots], "not")) ++nots;
  if (nots == words.size()) Fail("missing condition");
  const Word& head = words[nots];
  for (const ConditionRule& rule : kConditionRules) {
    if (head.text != NameIn(rule.usage)) continue;
    Words args = words.subspan(nots + 1);
    RequireCount(args, rule.minArgs, rule.maxArgs, rule.usage);
    PlayCondition condition{.kind = rule.kind, .negated = nots % 2 == 1};
    rule.read(args, condition);
    return condition;
  }
  Fail("unknown condition " + Quote(head.text));
}

PlayCondition ParseCondition(Words words) {
  std::string source = SourceOf(words);
  try {
    PlayCondition condition = ReadCondition(words);
    condition.source = std::move(source);
    return condition;
  } catch (const SyntaxError& error) {
    Fail("bad condition " + Quote(source) + ": " + error.message);
  }
}

// Commands -----------------------------------------------------------------------------------

void ReadName(Words args, PlayCommand&) {
  RequireName(args[0]);
}

void ReadDt(Words args, PlayCommand& command) {
  command.seconds = Number(args[0]);
  if (command.seconds <= 0) Fail(Quote(args[0].text) + " is not a positive number of seconds");
  if (command.seconds < kShortestStep || command.seconds > kLongestStep) {
    Fail(Quote(args[0].text) + " is not a frame step of 1e-6 to 1 seconds");
  }
}

void ReadFrames(Words args, PlayCommand&) {
  NonNegativeInteger(args[0]);
}

void ReadWait(Words args, PlayCommand& command) {
  command.seconds = NonNegativeSeconds(args[0]);
}

void ReadUntil(Words args, PlayCommand& command) {
  size_t count = args.size();
  if (count >= 2 && IsBare(args[count - 2], "timeout")) {
    command.seconds = NonNegativeSeconds(args[count - 1]);
    if (count == 2) Fail("missing condition before 'timeout'");
    command.condition = ParseCondition(args.first(count - 2));
    return;
  }
  if (IsBare(args[count - 1], "timeout")) Fail("'timeout' needs a number of seconds");
  Fail("missing 'timeout S' at the end (usage: until COND timeout S)");
}

void ReadSlide(Words args, PlayCommand&) {
  RequireName(args[0]);
  FloatNumber(args[1]);
}

void ReadJoystick(Words args, PlayCommand&) {
  for (const Word& word : args) {
    const double axis = FloatNumber(word);
    if (axis < -1 || axis > 1) Fail(Quote(word.text) + " is outside -1..1");
  }
}

// Far past any screen, yet small enough that the steps between two points stay finite.
constexpr double kFarthestPoint = 1e6;

void ReadDrag(Words args, PlayCommand&) {
  for (const Word& word : args) {
    if (std::fabs(FloatNumber(word)) > kFarthestPoint) {
      Fail(Quote(word.text) + " is outside -1e6..1e6 canvas units");
    }
  }
}

void ReadPointer(Words args, PlayCommand& command) {
  RequireOneOf(args[0], {"down", "move", "up"});
  NonNegativeInteger(args[1]);
  ReadDrag(args.subspan(2), command);
}

void ReadKey(Words args, PlayCommand&) {
  RequireOneOf(args[0], {"down", "up"});
  if (!GameKeyNamed(args[1].text)) {
    Fail(Quote(args[1].text) + " is not a key of the game (" + std::string(GameKeyNames()) + ")");
  }
}

// Past any real screen; a texture that large would not be drawn anyway.
constexpr int kLargestScreen = 65536;

void ReadScreen(Words args, PlayCommand&) {
  for (const Word& word : args) {
    const int pixels = NonNegativeInteger(word);
    if (pixels < 1 || pixels > kLargestScreen) Fail(Quote(word.text) + " is not 1 to 65536 pixels");
  }
}

void ReadCall(Words args, PlayCommand&) {
  // The runner looks operations up per class, so a bare name can never resolve.
  if (args[0].text.find('.') == std::string::npos) {
    Fail(Quote(args[0].text) + " is not a Class.Op name");
  }
}

void ReadSet(Words args, PlayCommand&) {
  RequireTyped(args[0], args[2]);
  RequireName(args[1]);
}

void ReadDevice(Words args, PlayCommand&) {
  RequireOneOf(args[0], {"memory", "platform"});
  if (args[0].text == "memory") {
    NonNegativeInteger(args[1]);
  } else {
    RequireOneOf(args[1], {"phone", "tablet", "desktop"});
  }
}

std::string_view UsageOf(Verb verb);

void ReadAds(Words args, PlayCommand& command) {
  const std::string_view usage = UsageOf(Verb::Ads);
  RequireOneOf(args[0],
               {"interstitial", "rewarded", "banner", "mrec", "appopen", "unit", "delay", "close"});
  const std::string& what = args[0].text;
  if (what == "close") {
    RequireCount(args, 1, 1, usage);
    return;
  }
  if (what == "unit") {
    RequireCount(args, 3, 3, usage);
    RequireName(args[1]);
    RequireOneOf(args[2], {"ok", "fail"});
    return;
  }
  RequireCount(args, 2, 2, usage);
  if (what == "delay") {
    command.seconds = NonNegativeSeconds(args[1]);
  } else if (what == "rewarded") {
    RequireOneOf(args[1], {"ready", "none", "fail", "complete", "skip"});
  } else {
    RequireOneOf(args[1], {"ready", "none", "fail"});
  }
}

void ReadFocus(Words args, PlayCommand&) {
  RequireOneOf(args[0], {"lost", "gained"});
}

void ReadActivate(Words args, PlayCommand&) {
  RequireName(args[0]);
  RequireOneOf(args[1], {"true", "false"});
}

void ReadAutopilot(Words args, PlayCommand&) {
  RequireOneOf(args[0], {"on", "off"});
}

void ReadScreenshot(Words args, PlayCommand&) {
  const std::string& file = args[0].text;
  if (file.size() <= 4 || !file.ends_with(".png")) Fail(Quote(file) + " does not end in .png");
}

void ReadLayout(Words args, PlayCommand&) {
  if (args.size() == 2) RequireOneOf(args[1], {"help"});
}

void ReadExpect(Words args, PlayCommand& command) {
  command.condition = ParseCondition(args);
}

constexpr size_t kAnyCount = SIZE_MAX;

struct CommandRule {
  Verb verb;
  std::string_view usage;
  size_t minArgs;
  size_t maxArgs;
  void (*read)(Words args, PlayCommand& command);  // null: nothing to check beyond the count
};

// In the order of the verbs, so a verb finds its row by its number.
const CommandRule kCommandRules[] = {
#define TS_COMMAND_RULE(verb, usage, fewest, most, read, run, flags) \
  {Verb::verb, usage, fewest, most, read},
    TS_PLAY_COMMANDS(TS_COMMAND_RULE)
#undef TS_COMMAND_RULE
};

std::string_view UsageOf(Verb verb) {
  return kCommandRules[static_cast<size_t>(verb)].usage;
}

PlayCommand ParseCommand(Words words, int line) {
  const Word& head = words[0];
  for (const CommandRule& rule : kCommandRules) {
    const std::string_view name = NameIn(rule.usage);
    if (head.text != name) continue;
    Words args = words.subspan(1);
    PlayCommand command{.verb = rule.verb, .line = line, .source = SourceOf(words)};
    for (const Word& arg : args) command.args.push_back(arg.text);
    try {
      RequireCount(args, rule.minArgs, rule.maxArgs, rule.usage);
      if (rule.read) rule.read(args, command);
    } catch (const SyntaxError& error) {
      Fail(std::string(name) + ": " + error.message);
    }
    return command;
  }
  Fail("unknown command " + Quote(head.text));
}

}  // namespace

std::variant<PlayScript, std::string> ParsePlayScript(const std::string& file,
                                                      std::string_view text) {
  PlayScript script{.file = file};
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    ++lineNumber;
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    try {
      std::vector<Word> words = SplitWords(line);
      if (!words.empty()) script.commands.push_back(ParseCommand(words, lineNumber));
    } catch (const SyntaxError& error) {
      // The line's own text comes back in the message: shown escaped, it cannot steer a terminal.
      return EscapeControls(file + ":" + std::to_string(lineNumber) + ": " + error.message);
    }
  }
  return script;
}

std::variant<PlayCondition, std::string> ParsePlayCondition(std::string_view text) {
  std::vector<Word> words;
  try {
    words = SplitWords(text);
  } catch (const SyntaxError& error) {
    return "bad condition: " + error.message;
  }
  try {
    return ParseCondition(words);
  } catch (const SyntaxError& error) {
    return error.message;
  }
}

}  // namespace ts
