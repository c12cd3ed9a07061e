// The packed form of a parsed JSON document: the same values, written so that reading them back
// (JsonDocument::Unpack) is a copy into place instead of a parse. Each distinct string (keys and
// string values) is written once; numbers keep their exact binary value. The build packs the
// generated scene files with it; the JSON stays the source, and the stamp says which JSON a pack
// was made from (its size and modification time), so a reader can tell a pack that is out of date.
//
// Layout (little-endian): "TSJP", version, the stamp, the strings' count and text, then the values
// in document order, each a tag byte and its payload (varints for counts, indices and integers).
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

// The pack of `root` and everything under it.
std::string PackJson(const JsonValue& root, const JsonPackStamp& stamp);

// The stamp of the file at `path` as it is now; false when it cannot be looked at.
bool StampOfFile(const std::string& path, JsonPackStamp& stamp);

// The stamp of a pack; false when `bytes` does not start as a pack of this version.
bool ReadJsonPackStamp(std::string_view bytes, JsonPackStamp& stamp);

}  // namespace ts
