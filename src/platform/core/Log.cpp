/*
 * Passes each line to memory first, then to stderr if echo is on, then to the file if one is open.
 * Memory is a LogLines, one text buffer plus the offset at which each line starts, and Write makes
 * room in it before appending. The shared state sits in function-local statics, built on first
 * use, so logging also works while other statics are being initialised.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace ts {

static_assert(std::random_access_iterator<LogLines::const_iterator>);

LogLines::LogLines(size_t lines, size_t bytes) {
  // Reserved, not written: the pages are only taken as lines fill them.
  text_.reserve(bytes);
  starts_.reserve(lines);
}

std::string_view LogLines::operator[](size_t i) const {
  const size_t begin = starts_[i];
  // The next start ends a line; the last runs to the buffer's end. Starts {0, 5} with 9 bytes give
  // [0, 5) and [5, 9).
  const size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
  return {text_.data() + begin, end - begin};
}

bool LogLines::Holds(std::string_view text) const {
  // std::less orders pointers into unrelated buffers, for which the built-in < promises no result.
  const std::less<const char*> before;
  const char* first = text_.data();
  return !text.empty() && !before(text.data(), first) &&
         before(text.data(), first + text_.capacity());
}

void LogLines::Append(std::string_view head, std::string_view tail) {
  starts_.push_back(static_cast<uint32_t>(text_.size()));
  text_.insert(text_.end(), head.begin(), head.end());
  text_.insert(text_.end(), tail.begin(), tail.end());
}

void LogLines::DropOldest(size_t count) {
  count = std::min(count, starts_.size());
  if (count == 0) return;
  const uint32_t kept = count < starts_.size() ? starts_[count] : static_cast<uint32_t>(bytes());
  text_.erase(text_.begin(), text_.begin() + kept);
  starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(count));
  // Offsets count from the buffer's new front: dropping one line of starts {0, 5, 9} erases 5
  // bytes and leaves {0, 4}.
  for (uint32_t& start : starts_) start -= kept;
}

void LogLines::Clear() {
  text_.clear();
  starts_.clear();
}

LogLines& Log::Memory() {
  static LogLines lines(kKeptLines, kKeptBytes);
  return lines;
}

std::FILE*& Log::File() {
  static std::FILE* file = nullptr;
  return file;
}

bool& Log::Echo() {
  static bool echo = true;
  return echo;
}

size_t& Log::DroppedCount() {
  static size_t dropped = 0;
  return dropped;
}

void Log::Write(std::string_view line) {
  Write(line, {});
}

void Log::Write(std::string_view head, std::string_view tail) {
  LogLines& memory = Memory();
  if (memory.Holds(head) || memory.Holds(tail)) {
    // The copies lie outside the buffer, so the nested call passes this check and goes on to
    // write.
    Write(std::string(head) + std::string(tail));
    return;
  }
  const auto drop = [&memory](size_t count) {
    count = std::min(count, memory.size());
    memory.DropOldest(count);
    DroppedCount() += count;
  };
  if (memory.size() >= kKeptLines) drop(kKeptLines / 2);
  // Long lines fill the text before the count: halve again until the new one fits.
  while (!memory.empty() && memory.bytes() + head.size() + tail.size() > kKeptBytes) {
    // With one line left, size / 2 is 0, so at least one goes or the loop would not end. A line
    // longer than kKeptBytes empties the memory and is then appended whole.
    drop(std::max<size_t>(1, memory.size() / 2));
  }
  memory.Append(head, tail);
  const std::string_view line = memory.back();
  // A view has no terminating zero, so the length is passed along.
  if (Echo()) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  if (File()) {
    std::fprintf(File(), "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(File());
  }
}

bool Log::OpenFile(const std::string& path) {
  if (File()) std::fclose(File());
  File() = nullptr;
  if (path.empty()) return true;
  File() = std::fopen(path.c_str(), "a");
  return File() != nullptr;
}

void Log::SetEcho(bool echo) {
  Echo() = echo;
}

const LogLines& Log::Lines() {
  return Memory();
}

size_t Log::Dropped() {
  return DroppedCount();
}

void Log::Clear() {
  Memory().Clear();
  DroppedCount() = 0;
}

}  // namespace ts
