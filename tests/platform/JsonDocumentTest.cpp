/*
 * Parses texts with JsonDocument::Parse and holds the outcome to exact answers: the full error
 * string of a refused text, or the types, values and order read through root() of an accepted one.
 * A syntax fault is placed by line and column, a fault in sound syntax by the pointer of the
 * value. The inputs come from tables of cases, from seeded random decimals and from generated long
 * or deep texts. Values are read out of the document, so each document stays in scope while its
 * values are checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/core/JsonDocument.h"

namespace ts {
namespace {

std::string Repeat(const std::string& step, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += step;
  return text;
}

// `count` members "k0": 0, "k1": 0, ... each followed by a comma.
std::string ManyKeys(int count) {
  // The comma after the last member leaves room for the caller to add one more: "{" + ManyKeys(40)
  // + "\"k7\": 1}" is sound syntax in which k7 comes twice, 33 members apart.
  std::string members;
  for (int i = 0; i < count; ++i) members += "\"k" + std::to_string(i) + "\": 0, ";
  return members;
}

struct Refused {
  const char* what;
  std::string text;
  std::string error;  // exactly
};

TEST(JsonDocumentTest, RefusedTextSaysWhereAndWhat) {
  // Columns count bytes from 1, and a text that ends too soon is faulted one past its end: "[1, 2"
  // has five bytes, so column 6. A cut word and malformed UTF-8 are placed at their first byte, a
  // lone surrogate escape just past its last digit. In a pointer ~ is written ~0 and / is written
  // ~1, so the key a~b/c shows as a~0b~1c.
  const std::vector<Refused> cases = {
      {"nothing at all", "", "/: invalid JSON at line 1, column 1"},
      {"only space", " \n ", "/: invalid JSON at line 2, column 2"},
      {"trailing comma in an array", "[1,]", "/: invalid JSON at line 1, column 4"},
      {"trailing comma in an object", "{\"a\": 1,}", "/: invalid JSON at line 1, column 9"},
      {"missing colon", "{\"a\" 1}", "/: invalid JSON at line 1, column 6"},
      {"key not a string", "{a: 1}", "/: invalid JSON at line 1, column 2"},
      {"unclosed array", "[1, 2", "/: invalid JSON at line 1, column 6"},
      {"unclosed string", "[\"abc", "/: invalid JSON at line 1, column 6"},
      {"text after the value", "[1] x", "/: invalid JSON at line 1, column 5"},
      {"two values", "1 2", "/: invalid JSON at line 1, column 3"},
      {"cut word", "[tru]", "/: invalid JSON at line 1, column 2"},
      {"leading zero", "[01]", "/: invalid JSON at line 1, column 3"},
      {"bare minus", "[-]", "/: invalid JSON at line 1, column 3"},
      {"point without digits", "[1.]", "/: invalid JSON at line 1, column 4"},
      {"exponent without digits", "[1e+]", "/: invalid JSON at line 1, column 5"},
      {"plus sign", "[+1]", "/: invalid JSON at line 1, column 2"},
      {"unknown escape", "[\"a\\x\"]", "/: invalid JSON at line 1, column 5"},
      {"short unicode escape", "[\"\\u12\"]", "/: invalid JSON at line 1, column 7"},
      {"first half of a pair alone", "[\"\\ud83d\"]", "/: invalid JSON at line 1, column 9"},
      {"first half before a non-second", "[\"\\ud83d\\u0041\"]",
       "/: invalid JSON at line 1, column 15"},
      {"second half alone", "[\"\\ude00\"]", "/: invalid JSON at line 1, column 9"},
      {"raw tab in a string", "[\"a\tb\"]", "/: invalid JSON at line 1, column 4"},
      {"raw newline in a string", "[\"a\nb\"]", "/: invalid JSON at line 1, column 4"},
      {"byte that starts no UTF-8", "[\"\xff\"]", "/: invalid JSON at line 1, column 3"},
      {"overlong UTF-8", "[\"\xc0\x80\"]", "/: invalid JSON at line 1, column 3"},
      {"UTF-8 cut short", "[\"\xe2\x82\"]", "/: invalid JSON at line 1, column 3"},
      {"UTF-8 surrogate", "[\"\xed\xa0\x80\"]", "/: invalid JSON at line 1, column 3"},
      {"past U+10FFFF", "[\"\xf4\x90\x80\x80\"]", "/: invalid JSON at line 1, column 3"},
      {"a later line", "[\n  1,\n  ]", "/: invalid JSON at line 3, column 3"},
      {"comment", "[1 // one\n]", "/: invalid JSON at line 1, column 4"},
      // Faults in sound syntax are named by the pointer of the value.
      {"number too big", "[0, {\"a~b/c\": [1, 1e400]}]",
       "/1/a~0b~1c/1: number overflow parsing '1e400'"},
      {"negative number too big", "-1e400", "/: number overflow parsing '-1e400'"},
      {"number too big past a nested array", "[[1], [2], 1e999]",
       "/2: number overflow parsing '1e999'"},
      {"key given twice", "{\"a\": 1, \"b\": {\"c\": 1, \"c\": 2}}",
       "/b/c: the key \"c\" is given twice"},
      {"key given twice among many", "{" + ManyKeys(40) + "\"k7\": 1}",
       "/k7: the key \"k7\" is given twice"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    const JsonDocument document = JsonDocument::Parse(c.text);
    EXPECT_FALSE(document.ok());
    EXPECT_EQ(document.error(), c.error);
    // A refused text leaves a null root, not the part read before the fault.
    EXPECT_TRUE(document.root().is_null());
  }
}

TEST(JsonDocumentTest, WholeNumbersStayWholeWhereSixtyFourBitsHoldThem) {
  struct Case {
    const char* text;
    JsonType type;
    double asDouble;
  };
  // The type follows the spelling first, then the size. Digits alone are Integer up to 2^63 - 1,
  // Unsigned from there to 2^64 - 1, and Number beyond; below -2^63 they go straight to Number. A
  // point or an exponent makes a Number even of a whole value, as 1E+2 shows.
  const Case cases[] = {
      {"0", JsonType::Integer, 0},
      {"-0", JsonType::Integer, 0},
      {"9223372036854775807", JsonType::Integer, 9223372036854775807.0},
      {"-9223372036854775808", JsonType::Integer, -9223372036854775808.0},
      {"9223372036854775808", JsonType::Unsigned, 9223372036854775808.0},
      {"18446744073709551615", JsonType::Unsigned, 18446744073709551615.0},
      {"18446744073709551616", JsonType::Number, 18446744073709551616.0},
      {"-9223372036854775809", JsonType::Number, -9223372036854775809.0},
      {"2.5", JsonType::Number, 2.5},
      {"1E+2", JsonType::Number, 100},
      {"-1.5e-3", JsonType::Number, -0.0015},
      {"1e308", JsonType::Number, 1e308},
      {"4.9e-324", JsonType::Number, 4.9e-324},
      {"1e-400", JsonType::Number, 0},  // too small for a double: read as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const JsonDocument document = JsonDocument::Parse(c.text);
    ASSERT_TRUE(document.ok()) << document.error();
    EXPECT_EQ(document.root().type(), c.type);
    EXPECT_EQ(document.root().get<double>(), c.asDouble);
  }
  // A double cannot tell 9223372036854775807 from 9223372036854775808, so the table above would
  // miss a limit that was rounded on the way. Reading the limits back as 64-bit integers shows
  // that no digit was lost.
  const JsonDocument limits =
      JsonDocument::Parse("[9223372036854775807, -9223372036854775808, 18446744073709551615]");
  // A plain 0 is also a null pointer constant, which a lookup by key could take; size_t{0} can
  // only be an index.
  EXPECT_EQ(limits.root()[size_t{0}].get<std::int64_t>(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(limits.root()[1].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(limits.root()[2].get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
}

// Every decimal must read as the nearest double, as strtod reads it, whichever way it is converted.
TEST(JsonDocumentTest, DecimalsReadAsTheNearestDouble) {
  // The fixed seed gives the same 20000 texts on every run, so a failure can be repeated.
  std::mt19937_64 random(14);
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    const int whole = static_cast<int>(random() % 12), fraction = static_cast<int>(random() % 20);
    // The first digit is 1 to 9 because JSON refuses a leading zero. With up to 11 more here and
    // up to 20 after the point, a text can carry 32 digits, far more than a double holds, so
    // rounding is really put to work.
    text += std::to_string(1 + random() % 9);
    for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + random() % 10);
    text += ".";
    // The <= gives at least one digit even when fraction is 0, since "1." would be refused.
    for (int d = 0; d <= fraction; ++d) text += static_cast<char>('0' + random() % 10);
    // One text in three or so gets an exponent from -30 to 29, which keeps every value well inside
    // the range of a double.
    if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
    const JsonDocument document = JsonDocument::Parse(text);
    ASSERT_TRUE(document.ok()) << text << ": " << document.error();
    // The comparison is exact: a result one step away from the nearest double fails.
    ASSERT_EQ(document.root().get<double>(), std::strtod(text.c_str(), nullptr)) << text;
  }
}

TEST(JsonDocumentTest, EscapesAreDecodedAndUtf8PassesThrough) {
  struct Case {
    const char* text;
    std::string value;
  };
  const Case cases[] = {
      {R"("plain")", "plain"},
      {R"("")", ""},
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {R"("caf\u00e9")", "caf\xc3\xa9"},
      {R"("\u20ac and \u20AC")", "\xe2\x82\xac and \xe2\x82\xac"},
      {R"("\ud83d\ude00!")", "\xf0\x9f\x98\x80!"},
      {R"("a\u0000b")", std::string("a\0b", 3)},
      {"\"caf\xc3\xa9 \xf0\x9f\x98\x80\"", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
      {R"("before\nand after, then \u00e9 and more")", "before\nand after, then \xc3\xa9 and more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const JsonDocument document = JsonDocument::Parse(c.text);
    ASSERT_TRUE(document.ok()) << document.error();
    EXPECT_EQ(document.root().get<std::string>(), c.value);
  }
  // Keys are decoded the same way.
  const JsonDocument object = JsonDocument::Parse(R"({"a\/b": 1, "\u00e9": 2})");
  ASSERT_TRUE(object.ok()) << object.error();
  EXPECT_EQ(object.root()["a/b"].get<int>(), 1);
  EXPECT_EQ(object.root()["\xc3\xa9"].get<int>(), 2);
}

// Plain text is passed over several bytes at a time: whatever ends the plain run must be seen at
// every place within such a step, and near the end of the text.
TEST(JsonDocumentTest, WhatEndsPlainTextIsSeenWhereverItFalls) {
  struct Case {
    const char* what;
    std::string written;  // after the plain run
    std::string read;     // "" when refused
  };
  // JSON bars raw bytes below 0x20 from strings but not 0x7f, so delete must pass where the
  // control byte is refused.
  const Case cases[] = {
      {"escape", "\\n", "\n"},
      {"two-byte UTF-8", "\xc3\xa9", "\xc3\xa9"},
      {"four-byte UTF-8", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"raw control", "\x01", ""},
      {"raw delete passes", "\x7f", "\x7f"},
      {"byte that starts no UTF-8", "\xff", ""},
  };
  for (const Case& c : cases) {
    // Runs of 0 to 17 letters put the byte at every place in a step of up to 16 bytes, and over
    // into the next. The tail of 0, 3 or 9 letters varies how much text is left after it.
    for (int before = 0; before < 18; ++before) {
      for (int after : {0, 3, 9}) {
        const std::string head(static_cast<size_t>(before), 'a');
        const std::string tail(static_cast<size_t>(after), 'b');
        SCOPED_TRACE(std::string(c.what) + " after " + std::to_string(before) + ", then " +
                     std::to_string(after));
        const JsonDocument document = JsonDocument::Parse("\"" + head + c.written + tail + "\"");
        if (c.read.empty()) {
          // The opening quote is column 1 and the letters fill the next `before` columns, so after
          // 5 letters the bad byte stands at column 7.
          EXPECT_EQ(document.error(),
                    "/: invalid JSON at line 1, column " + std::to_string(before + 2));
        } else {
          ASSERT_TRUE(document.ok()) << document.error();
          EXPECT_EQ(document.root().get<std::string>(), head + c.read + tail);
        }
      }
    }
  }
  // The closing quote, wherever it falls, with more text after it.
  for (int length = 0; length < 18; ++length) {
    const std::string plain(static_cast<size_t>(length), 'x');
    // The second string starts at byte length + 6, so the two closing quotes fall at different
    // places in the text. Its extra "y" shows up a string that was cut short or ran on into its
    // neighbour.
    const JsonDocument document = JsonDocument::Parse("[\"" + plain + "\", \"" + plain + "y\"]");
    ASSERT_TRUE(document.ok()) << document.error();
    EXPECT_EQ(document.root()[size_t{0}].get<std::string>(), plain);
    EXPECT_EQ(document.root()[1].get<std::string>(), plain + "y");
  }
}

TEST(JsonDocumentTest, NestingAsDeepAsTheTextGoesIsReadWithoutTheProgramsStack) {
  // A reader that called itself once per level would be likely to run out of stack here. The same
  // holds for freeing the values, which happens when `arrays` goes out of scope at the end of the
  // test.
  const int depth = 200000;
  const JsonDocument arrays = JsonDocument::Parse(Repeat("[", depth) + "7" + Repeat("]", depth));
  ASSERT_TRUE(arrays.ok()) << arrays.error();
  const JsonValue* at = &arrays.root();
  for (int i = 0; i < depth; ++i) {
    // The assertions stop the walk at the first wrong level; stepping on from a value that is no
    // array would only repeat the failure.
    ASSERT_TRUE(at->is_array());
    ASSERT_EQ(at->size(), 1u);
    at = &(*at)[size_t{0}];
  }
  EXPECT_EQ(at->get<int>(), 7);
  // A fault deep down is still named by its pointer.
  const JsonDocument deep =
      JsonDocument::Parse(Repeat("{\"a\": ", 1000) + "1e400" + Repeat("}", 1000));
  // The pointer is given whole, however long: 1000 levels of "/a" make 2000 characters before the
  // colon.
  EXPECT_EQ(deep.error(), Repeat("/a", 1000) + ": number overflow parsing '1e400'");
  // Dumping a deep value for a message stops short of its depth.
  EXPECT_NE(arrays.root().dump().find("..."), std::string::npos);
}

TEST(JsonDocumentTest, ObjectsKeepTheirOrderAndAbsentMembersReadAsNull) {
  // The text opens with a UTF-8 byte order mark and a space, both of which are skipped. The keys
  // are out of alphabetical order, so a container that sorted them would show.
  const JsonDocument document = JsonDocument::Parse(
      "\xEF\xBB\xBF {\"z\": true, \"a\": [1, \"two\", null, {}], \"m\": {\"k\": -1}, \"e\": []}");
  ASSERT_TRUE(document.ok()) << document.error();
  const JsonValue& root = document.root();
  std::string keys;
  for (const auto& [key, value] : root.items()) keys += std::string(key) + ",";
  EXPECT_EQ(keys, "z,a,m,e,");
  EXPECT_TRUE(root["z"].get<bool>());
  EXPECT_EQ(root["a"].size(), 4u);
  EXPECT_EQ(root["a"][1].get<std::string_view>(), "two");
  EXPECT_TRUE(root["a"][2].is_null());
  EXPECT_TRUE(root["a"][3].is_object());
  EXPECT_TRUE(root["a"][3].empty());
  // An index past the end reads as null, just like the real null at index 2, so lookups can be
  // chained without checking each step.
  EXPECT_TRUE(root["a"][9].is_null());
  EXPECT_EQ(root["m"]["k"].get<int>(), -1);
  EXPECT_TRUE(root["e"].is_array());
  EXPECT_TRUE(root["absent"].is_null());
  // Since [] gives null for a missing member and for one set to null, contains and Find are the
  // ways to tell them apart.
  EXPECT_FALSE(root.contains("absent"));
  EXPECT_EQ(root.Find("absent"), nullptr);
  EXPECT_TRUE(root["a"]["z"].is_null());  // a key asked of an array
  EXPECT_EQ(root.dump(), R"({"z":true,"a":[1,"two",null,{}],"m":{"k":-1},"e":[]})");
}

TEST(JsonDocumentTest, MessagesQuoteNumbersAndTextAsTheJsonLibraryWritesThem) {
  const JsonDocument document =
      JsonDocument::Parse(R"([1e39, 0.1, -3, 18446744073709551615, "say \"hi\"\n"])");
  ASSERT_TRUE(document.ok()) << document.error();
  // Numbers are written in a short form that reads back the same, so 0.1 does not grow a tail of
  // digits, and the largest unsigned value keeps all of its own.
  EXPECT_EQ(document.root()[size_t{0}].dump(), "1e+39");
  EXPECT_EQ(document.root()[1].dump(), "0.1");
  EXPECT_EQ(document.root()[2].dump(), "-3");
  EXPECT_EQ(document.root()[3].dump(), "18446744073709551615");
  // Quotes and newlines are escaped again, which keeps a quoted text on one line of a message.
  EXPECT_EQ(document.root()[4].dump(), R"("say \"hi\"\n")");
}

TEST(JsonDocumentTest, ValuesOutliveAMoveOfTheirDocument) {
  // Short texts sit inside a string object itself; the views must not point there.
  JsonDocument moved = JsonDocument::Parse(R"({"k": "v"})");
  // The text is ten characters, short enough for common standard libraries to keep inside the
  // string object, so moving it copies the characters to a new address. `moved` is still in scope
  // below, but a view into its string would no longer find the "v" there.
  const JsonDocument document = std::move(moved);
  EXPECT_EQ(document.root()["k"].get<std::string>(), "v");
}

}  // namespace
}  // namespace ts
