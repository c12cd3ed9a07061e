// The packed form of a parsed JSON document: the same values, written so that reading them back
// (JsonDocument::Unpack) is a copy into place instead of a parse. Each distinct string (keys and
// string values) is written once; numbers keep their exact binary value. The build packs the
// generated scene files with it; the JSON stays the source, and the stamp says which JSON a pack
// was made from (its size and modification time), so a reader can tell a pack that is out of date.
//
// Layout (little-endian): "TSJP" (or "TSJC"), version, the stamp, the strings' count, text and
// lengths, [the columns,] the string references, then the values in document order, each a tag
// byte and its payload (varints for counts and integers). A reference names a string by its index
// + 1, or by 0 when it is the next string not named yet, so the many names used once cost a byte
// each; the references sit in a run of their own, apart from the tags they would break up.
//
// Two layouts. Inline ("TSJP") keeps each number in its place as its bits: the quickest to read,
// for the window's build. Columns ("TSJC") moves the numbers that are not whole out of the values
// into columns, one per field (the key a number is under and its place in that key's array: every
// "position" x together, every y, and so on). A column holds each number as a decimal, its
// exponent in one run and its mantissa (or the step from the one before, with the same exponent)
// in byte planes, the top bytes of all together, then the next; a number no short decimal gives
// stays as its bits. Numbers alike side by side compress to under a third of the same numbers in
// place: the form a download ships. Each number comes back with the same bits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/JsonValue.h"

namespace ts {

struct JsonPackStamp {
  std::uint64_t sourceSize = 0;
  std::int64_t sourceTime = 0;  // nanoseconds since the epoch
  bool operator==(const JsonPackStamp&) const = default;
};

enum class JsonPackLayout { Inline, Columns };

// The pack of `root` and everything under it; empty when it nests deeper than a pack holds.
std::string PackJson(const JsonValue& root, const JsonPackStamp& stamp,
                     JsonPackLayout layout = JsonPackLayout::Inline);

// The stamp of the file at `path` as it is now; false when it cannot be looked at.
bool StampOfFile(const std::string& path, JsonPackStamp& stamp);

// The stamp of a pack of either layout; false when `bytes` does not start as a pack of this
// version.
bool ReadJsonPackStamp(std::string_view bytes, JsonPackStamp& stamp);

}  // namespace ts
