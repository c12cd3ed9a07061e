// The engine log: every diagnostic line of the game goes here. Lines are written to stderr, to an
// optional log file, and kept in memory so play scripts can assert on what was logged.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

class Log {
 public:
  // Writes one line (no trailing newline needed) to every sink.
  static void Write(std::string_view line);

  // Appends lines to this file as well; an empty path closes it. Returns false if it cannot open.
  static bool OpenFile(const std::string& path);
  // Stops echoing to stderr (tests and benchmarks keep their output readable).
  static void SetEcho(bool echo);

  // The lines written since start-up or the last Clear, oldest first. Memory keeps the newest
  // lines only (a long run logs every frame): once there are kKeptLines, the older half goes.
  static const std::vector<std::string>& Lines();
  // How many lines have gone from Lines() since the last Clear, so a position in the log can be
  // kept as Dropped() + index and still mean the same line later.
  static size_t Dropped();
  static void Clear();

  static constexpr size_t kKeptLines = 100000;

 private:
  static std::vector<std::string>& Memory();
  static size_t& DroppedCount();
  static std::FILE*& File();
  static bool& Echo();
};

}  // namespace ts
