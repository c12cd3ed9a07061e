// Reading one of the game's data files (a scene, a resource, the clip recipes, the config) whole.
// Only a regular file is read: a folder, a device or a pipe where a data file belongs is refused
// with the reason, never read forever or at a size it does not have.
#pragma once

#include <string>

namespace ts {

// What ReadDataFile says of a file that is not there.
inline constexpr const char* kMissingDataFile = "cannot open the file";

// Reads the file at `path` into `text`. Returns "" when it did, else what is wrong, for the caller
// to put after the file's name: kMissingDataFile, "cannot open the file: Permission denied", "it is
// a folder, not a file", ...
std::string ReadDataFile(const std::string& path, std::string& text);

}  // namespace ts
