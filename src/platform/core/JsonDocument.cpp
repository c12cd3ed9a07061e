#include "platform/core/JsonDocument.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ts {

namespace {

// Left by the parser at the first fault; caught in Parse only.
struct ParseFault {
  std::string message;  // "/json/pointer: what is wrong"
};

std::string LineAndColumn(std::string_view text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool IsSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// A string's byte that stands for itself: printable ASCII other than the quote and the backslash.
bool IsPlain(char c) {
  return c >= 0x20 && c != '"' && c != '\\' && static_cast<unsigned char>(c) < 0x80;
}

// How many of the eight bytes at `p` are plain (IsPlain) before the first that is not. Each test
// marks the high bit of a byte that is a quote, a backslash, a control or not ASCII; a mark above
// the first true one may be false, but only the first counts.
std::size_t PlainBytes(const char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  const auto zeroByte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
  const std::uint64_t special = zeroByte(word ^ (kOnes * '"')) | zeroByte(word ^ (kOnes * '\\')) |
                                ((word - kOnes * 0x20) & ~word & kHigh) | (word & kHigh);
  return special == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(special)) / 8;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char* WriteUtf8(char* out, std::uint32_t code) {
  if (code < 0x80) {
    *out++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<char>(0xC0 | (code >> 6));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (code >> 12));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (code >> 18));
    *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// The length of the well-formed UTF-8 sequence at `p` (before `end`), or 0 when it is not one:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
  const unsigned char c = p[0];
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(end - p) < length) return 0;
  if (p[1] < low || p[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  }
  return length;
}

}  // namespace

// Reads the text with a stack of the open arrays and objects instead of recursion, so no nesting
// can overflow the program's stack. The values of an open container wait in `pending_`; when the
// container closes they move into one block of the document.
//
// Each value is read straight into its place at the end of `pending_` (a container's own place
// sits just before its values), never into a local that is then copied: a value written in parts
// and read back whole at once stalls the processor, and that was a third of the parse.
class JsonDocument::Parser {
 public:
  Parser(JsonDocument& document, char* text, std::size_t size)
      : doc_(document), begin_(text), p_(text), end_(text + size) {
    pending_.reserve(256);
    open_.reserve(64);
  }

  JsonValue ParseAll() {
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    SkipSpace();
    JsonValue root;
    JsonValue* place = &root;
    for (;;) {
      if (OpenOrRead(*place)) {
        for (;;) {
          if (open_.empty()) {
            SkipSpace();
            if (p_ != end_) SyntaxFault();
            return root;
          }
          if (!NextOrClose(root)) break;  // more values follow in the open container
        }
      }
      place = NextPlace();
    }
  }

 private:
  struct Open {
    std::size_t first;  // where its values start in pending_
    bool object;
  };

  // The place of the next value of the innermost open container, after its key in an object.
  JsonValue* NextPlace() {
    const JsonKey key = open_.back().object ? ReadKey() : JsonKey();
    // Made in place and the key set on it: a member built aside and copied in stalls as well.
    JsonMember& member = pending_.emplace_back();
    member.key = key;
    return &member.value;
  }

  // Reads a value at p_ into `value` (true), or opens an array or object (false): its first
  // value comes next. An empty container is read whole.
  [[gnu::always_inline]] bool OpenOrRead(JsonValue& value) {
    if (p_ == end_) SyntaxFault();
    switch (*p_) {
      case '{':
      case '[': {
        const bool object = *p_ == '{';
        ++p_;
        SkipSpace();
        if (p_ != end_ && *p_ == (object ? '}' : ']')) {
          ++p_;
          value.type_ = object ? JsonType::Object : JsonType::Array;
          return true;
        }
        open_.push_back({pending_.size(), object});
        return false;
      }
      case '"':
        value = ReadString();
        return true;
      case 't':
        ReadWord("true", value, JsonType::Boolean, true);
        return true;
      case 'f':
        ReadWord("false", value, JsonType::Boolean, false);
        return true;
      case 'n':
        ReadWord("null", value, JsonType::Null, false);
        return true;
      default:
        ReadNumber(value);
        return true;
    }
  }

  // After a value of the innermost open container: false when another value follows (p_ is at
  // its key or at it), true when that closed the container, whose value is then in its place.
  bool NextOrClose(JsonValue& root) {
    const Open& open = open_.back();
    SkipSpace();
    if (p_ == end_) SyntaxFault();
    if (*p_ == ',') {
      ++p_;
      SkipSpace();
      return false;
    }
    if (*p_ != (open.object ? '}' : ']')) SyntaxFault();
    ++p_;
    const JsonValue value = Close(open);
    const std::size_t first = open.first;
    open_.pop_back();
    (open_.empty() ? root : pending_[first - 1].value) = value;
    return true;
  }

  JsonValue Close(const Open& open) {
    const std::size_t count = pending_.size() - open.first;
    if (count > std::numeric_limits<std::uint32_t>::max())
      Fault("too many values in one array or object");
    JsonValue value;
    value.size_ = static_cast<std::uint32_t>(count);
    const JsonMember* from = pending_.data() + open.first;
    if (open.object) {
      CheckUniqueKeys(from, count);
      JsonMember* members = doc_.Allocate<JsonMember>(count);
      std::copy(from, from + count, members);
      value.type_ = JsonType::Object;
      value.members_ = members;
    } else {
      JsonValue* elements = doc_.Allocate<JsonValue>(count);
      for (std::size_t i = 0; i < count; ++i) elements[i] = from[i].value;
      value.type_ = JsonType::Array;
      value.elements_ = elements;
    }
    pending_.resize(open.first);
    return value;
  }

  // A key given twice leaves one of the two values unread, which is surely a mistake in the data.
  void CheckUniqueKeys(const JsonMember* members, std::size_t count) {
    constexpr std::size_t kCompareAll = 16;
    if (count <= kCompareAll) {
      for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
          if (SameText(members[i].key, members[j].key)) DuplicateKey(members[i].key);
        }
      }
      return;
    }
    sortedKeys_.assign(members, members + count);
    std::sort(sortedKeys_.begin(), sortedKeys_.end(),
              [](const JsonMember& a, const JsonMember& b) { return a.key < b.key; });
    const auto twice =
        std::adjacent_find(sortedKeys_.begin(), sortedKeys_.end(),
                           [](const JsonMember& a, const JsonMember& b) { return a.key == b.key; });
    if (twice != sortedKeys_.end()) DuplicateKey(twice->key);
  }

  // Named as if it were the value being read: the pointer takes an object's step from the key of
  // its last pending member.
  [[noreturn]] void DuplicateKey(JsonKey key) {
    pending_.push_back({key, JsonValue()});
    Fault("the key \"" + std::string(key) + "\" is given twice");
  }

  // Reads `"key" :` and moves to the value.
  JsonKey ReadKey() {
    if (p_ == end_ || *p_ != '"') SyntaxFault();
    const JsonValue key = ReadString();
    SkipSpace();
    if (p_ == end_ || *p_ != ':') SyntaxFault();
    ++p_;
    SkipSpace();
    return JsonKey(std::string_view(key.text_, key.size_));
  }

  [[gnu::always_inline]] void ReadWord(std::string_view word, JsonValue& value, JsonType type,
                                       bool boolean) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::memcmp(p_, word.data(), word.size()) != 0) {
      SyntaxFault();
    }
    p_ += word.size();
    value.type_ = type;
    value.boolean_ = boolean;
  }

  // Plain text stays where it is; the first escape starts writing the decoded text over the
  // escaped text behind the reading point (decoded text is never longer).
  JsonValue ReadString() {
    char* start = ++p_;
    // Most text is plain ASCII with nothing to decode: it is passed over first, eight bytes at a
    // time while the text holds eight more.
    while (end_ - p_ >= 8) {
      const std::size_t plain = PlainBytes(p_);
      p_ += plain;
      if (plain < 8) break;
    }
    while (p_ != end_ && IsPlain(*p_)) ++p_;
    char* out = nullptr;
    for (;;) {
      if (p_ == end_) SyntaxFault();
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      if (c < 0x20) SyntaxFault();
      if (c == '\\') {
        if (out == nullptr) out = p_;
        out = ReadEscape(out);
        continue;
      }
      std::size_t length = 1;
      if (c >= 0x80) {
        length = Utf8Length(reinterpret_cast<const unsigned char*>(p_),
                            reinterpret_cast<const unsigned char*>(end_));
        if (length == 0) SyntaxFault();
      }
      if (out != nullptr) {
        std::memmove(out, p_, length);
        out += length;
      }
      p_ += length;
    }
    const char* last = out != nullptr ? out : p_;
    ++p_;  // the closing quote
    if (static_cast<std::size_t>(last - start) > std::numeric_limits<std::uint32_t>::max()) {
      Fault("a string longer than 4 GiB");
    }
    JsonValue value;
    value.type_ = JsonType::String;
    value.text_ = start;
    value.size_ = static_cast<std::uint32_t>(last - start);
    return value;
  }

  // Decodes the escape at p_ (a backslash) to `out`; returns the end of what it wrote.
  char* ReadEscape(char* out) {
    ++p_;
    if (p_ == end_) SyntaxFault();
    const char c = *p_++;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        *out++ = c;
        return out;
      case 'b':
        *out++ = '\b';
        return out;
      case 'f':
        *out++ = '\f';
        return out;
      case 'n':
        *out++ = '\n';
        return out;
      case 'r':
        *out++ = '\r';
        return out;
      case 't':
        *out++ = '\t';
        return out;
      case 'u':
        break;
      default:
        --p_;
        SyntaxFault();
    }
    std::uint32_t code = ReadHex4();
    if (code >= 0xDC00 && code <= 0xDFFF) SyntaxFault();  // a second half without a first
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') SyntaxFault();
      p_ += 2;
      const std::uint32_t low = ReadHex4();
      if (low < 0xDC00 || low > 0xDFFF) SyntaxFault();
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    return WriteUtf8(out, code);
  }

  std::uint32_t ReadHex4() {
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = p_ == end_ ? -1 : HexDigit(*p_);
      if (digit < 0) SyntaxFault();
      code = code * 16 + static_cast<std::uint32_t>(digit);
      ++p_;
    }
    return code;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?: a whole number is kept whole when a 64-bit
  // integer holds it, as a double otherwise.
  [[gnu::always_inline]] void ReadNumber(JsonValue& value) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !IsDigit(*p_)) SyntaxFault();
    Digits digits;
    if (*p_ == '0') {
      ++p_;
    } else {
      ReadDigits(digits);
    }
    bool whole = true;
    int exponent = 0;
    if (p_ != end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) SyntaxFault();
      const char* fraction = p_;
      ReadDigits(digits);
      exponent = -static_cast<int>(p_ - fraction);
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      const bool down = p_ != end_ && *p_ == '-';
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) SyntaxFault();
      int written = 0;
      for (; p_ != end_ && IsDigit(*p_); ++p_)
        written = std::min(written * 10 + (*p_ - '0'), 100000);
      exponent += down ? -written : written;
    }
    if (whole && digits.exact && WholeFromDigits(digits.mantissa, negative, value)) return;
    const std::string_view token(start, static_cast<std::size_t>(p_ - start));
    if (whole && ReadWhole(token, negative, value)) return;
    double number = 0;
    if (!QuickDouble(digits, exponent, negative, number)) number = ReadDouble(token);
    value.type_ = JsonType::Number;
    value.number_ = number;
  }

  // The digits of a number as one integer, while 19 digits hold it.
  struct Digits {
    std::uint64_t mantissa = 0;
    int significant = 0;  // digits from the first that is not 0
    bool exact = true;    // false once a digit no longer fits
  };

  void ReadDigits(Digits& digits) {
    for (; p_ != end_ && IsDigit(*p_); ++p_) {
      if (digits.significant == 19) {
        digits.exact = false;
        continue;
      }
      digits.mantissa = digits.mantissa * 10 + static_cast<std::uint64_t>(*p_ - '0');
      if (digits.mantissa != 0) ++digits.significant;
    }
  }

  static bool WholeFromDigits(std::uint64_t mantissa, bool negative, JsonValue& value) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
      if (mantissa > kMax + 1) return false;
      value.type_ = JsonType::Integer;
      value.integer_ = mantissa == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                            : -static_cast<std::int64_t>(mantissa);
    } else if (mantissa <= kMax) {
      value.type_ = JsonType::Integer;
      value.integer_ = static_cast<std::int64_t>(mantissa);
    } else {
      value.type_ = JsonType::Unsigned;
      value.unsigned_ = mantissa;
    }
    return true;
  }

  // A number of at most 2^53 in its digits scaled by at most 10^22 is one exact integer and one
  // exact power of ten, so a single multiplication or division rounds it correctly; anything else
  // goes to the full conversion.
  static bool QuickDouble(const Digits& digits, int exponent, bool negative, double& out) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!digits.exact || digits.mantissa > (std::uint64_t{1} << 53) || exponent < -22 ||
        exponent > 22) {
      return false;
    }
    const double m = static_cast<double>(digits.mantissa);
    const double scaled = exponent < 0 ? m / kPowers[-exponent] : m * kPowers[exponent];
    out = negative ? -scaled : scaled;
    return true;
  }

  // A whole number of more digits than Digits holds, which may still fit 64 bits (20 digits).
  static bool ReadWhole(std::string_view token, bool negative, JsonValue& value) {
    const char* first = token.data() + (negative ? 1 : 0);
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(first, token.data() + token.size(), n);
    return ec == std::errc() && end == token.data() + token.size() &&
           WholeFromDigits(n, negative, value);
  }

  double ReadDouble(std::string_view token) {
    double number = 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), number);
    if (ec == std::errc() && end == token.data() + token.size()) return number;
#endif
    // Out of range either way (or no std::from_chars for doubles): strtod tells a value too small
    // for a double (read as 0 or a subnormal) from one too big. The token ends before a byte
    // strtod stops at, as JSON text after a number is never a digit, '.', 'e' or a sign.
    const std::string copy(token);
    number = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(number)) Fault("number overflow parsing '" + copy + "'");
    return number;
  }

  void SkipSpace() {
    while (p_ != end_ && IsSpace(*p_)) ++p_;
  }

  [[noreturn]] void SyntaxFault() {
    throw ParseFault{
        "/: invalid JSON at " +
        LineAndColumn(std::string_view(begin_, static_cast<std::size_t>(end_ - begin_)),
                      static_cast<std::size_t>(p_ - begin_))};
  }

  // A fault at the value being read, named by its pointer.
  [[noreturn]] void Fault(const std::string& what) {
    throw ParseFault{Pointer() + ": " + what};
  }

  // Each open container's step is taken from its value being read, the last of its values
  // pending (or the place of the container open inside it).
  std::string Pointer() const {
    std::string pointer;
    for (std::size_t i = 0; i < open_.size(); ++i) {
      const std::size_t next = i + 1 < open_.size() ? open_[i + 1].first : pending_.size();
      if (next == open_[i].first) break;  // nothing of it read yet
      if (open_[i].object) {
        pointer += "/" + JsonPointerToken(pending_[next - 1].key);
      } else {
        pointer += "/" + std::to_string(next - 1 - open_[i].first);
      }
    }
    return pointer.empty() ? "/" : pointer;
  }

  JsonDocument& doc_;
  const char* begin_;
  char* p_;
  const char* end_;
  std::vector<Open> open_;
  std::vector<JsonMember> pending_;
  std::vector<JsonMember> sortedKeys_;  // the members of a large object, to find a key given twice
};

JsonDocument JsonDocument::Parse(std::string text) {
  JsonDocument document;
  document.text_ = std::make_unique<std::string>(std::move(text));
  std::string& own = *document.text_;
  try {
    Parser parser(document, own.data(), own.size());
    document.root_ = parser.ParseAll();
  } catch (const ParseFault& fault) {
    document.root_ = JsonValue();
    document.blocks_.clear();
    document.error_ = fault.message;
  }
  return document;
}

}  // namespace ts
