/*
 * Each public write ends in WriteAt, which makes room in memory, appends the line, and only then
 * applies the level and passes the line to stderr and the file. Memory therefore holds debug lines
 * that the sinks skip, and holds the raw text where the sinks get control characters escaped. The
 * state lives in function-local statics, built on first use and reached through accessors that
 * return references. Positions in LogLines are offsets into one buffer, so a drop must move the
 * text and shift the offsets together.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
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
  const size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
  return {text_.data() + begin, end - begin};
}

bool LogLines::Holds(std::string_view text) const {
  // std::less orders pointers into unrelated blocks too, which the built-in < does not promise.
  const std::less<const char*> before;
  const char* first = text_.data();
  return !text.empty() && !before(text.data(), first) &&
         before(text.data(), first + text_.capacity());
}

void LogLines::Append(std::string_view head, std::string_view tail) {
  // The start is taken before the text goes in. Neither view may point into text_, since inserting
  // can move it; WriteAt sees to that.
  starts_.push_back(static_cast<uint32_t>(text_.size()));
  text_.insert(text_.end(), head.begin(), head.end());
  text_.insert(text_.end(), tail.begin(), tail.end());
}

void LogLines::DropOldest(size_t count) {
  count = std::min(count, starts_.size());
  if (count == 0) return;
  // The number of characters that go: with starts 0, 2, 5 and a count of 1 it is 2, and the starts
  // left become 0 and 3.
  const uint32_t kept = count < starts_.size() ? starts_[count] : static_cast<uint32_t>(bytes());
  text_.erase(text_.begin(), text_.begin() + kept);
  starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(count));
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

Log::FileSink& Log::File() {
  static FileSink sink;
  return sink;
}

LogLevel& Log::Level() {
  static LogLevel level = LogLevel::Info;
  return level;
}

bool ParseLogLevel(std::string_view text, LogLevel& out) {
  if (text == "debug") {
    out = LogLevel::Debug;
  } else if (text == "info") {
    out = LogLevel::Info;
  } else {
    return false;
  }
  return true;
}

namespace {
bool IsControl(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and count as controls, so UTF-8
  // text would be escaped.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}
}  // namespace

bool HasControls(std::string_view text) {
  return std::any_of(text.begin(), text.end(), IsControl);
}

std::string EscapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    if (!IsControl(c)) {
      shown += c;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0xf];
  }
  return shown;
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
  WriteAt(LogLevel::Info, line, {});
}

void Log::Write(std::string_view head, std::string_view tail) {
  WriteAt(LogLevel::Info, head, tail);
}

void Log::Debug(std::string_view line) {
  WriteAt(LogLevel::Debug, line, {});
}

void Log::Debug(std::string_view head, std::string_view tail) {
  WriteAt(LogLevel::Debug, head, tail);
}

void Log::WriteAt(LogLevel level, std::string_view head, std::string_view tail) {
  LogLines& memory = Memory();
  // Dropping or appending would move the text under these views, so the line is first copied out.
  // The copy lies outside the buffer, so this recurses only once.
  if (memory.Holds(head) || memory.Holds(tail)) {
    WriteAt(level, std::string(head) + std::string(tail), {});
    return;
  }
  const auto drop = [&memory](size_t count) {
    // Clamped here as well, so that DroppedCount grows by exactly the lines that go.
    count = std::min(count, memory.size());
    memory.DropOldest(count);
    DroppedCount() += count;
  };
  if (memory.size() >= kKeptLines) drop(kKeptLines / 2);
  // Long lines fill the text before the count: halve again until the new one fits.
  while (!memory.empty() && memory.bytes() + head.size() + tail.size() > kKeptBytes) {
    // With one line left, half is 0 and the loop would never end, hence at least 1.
    drop(std::max<size_t>(1, memory.size() / 2));
  }
  memory.Append(head, tail);
  if (level < Level()) return;
  const std::string_view line = memory.back();
  if (HasControls(line)) {
    ToSinks(EscapeControls(line));
  } else {
    ToSinks(line);
  }
}

void Log::ToSinks(std::string_view line) {
  if (Echo()) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  if (File().file) ToFile(line);
}

void Log::ToFile(std::string_view line) {
  FileSink& sink = File();
  const long size = static_cast<long>(line.size()) + 1;
  // The size includes the newline: with a cap of 100 and 95 bytes written, a 5-character line
  // makes 101 and rotates. An empty file takes a line of any length.
  if (sink.bytes > 0 && sink.bytes + size > sink.cap) Rotate();
  // Rotate leaves no file when the new one cannot be opened.
  if (!sink.file) return;
  std::fprintf(sink.file, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(sink.file);
  sink.bytes += size;
}

// The full file steps aside whole; a line is never split between the two.
void Log::Rotate() {
  FileSink& sink = File();
  std::fclose(sink.file);
  const std::string older = sink.path + ".1";
  std::rename(sink.path.c_str(), older.c_str());
  sink.file = std::fopen(sink.path.c_str(), "w");
  sink.bytes = 0;
}

bool Log::OpenFile(const std::string& path, long capBytes) {
  FileSink& sink = File();
  if (sink.file) std::fclose(sink.file);
  // Reset before opening, so a failed open leaves the file sink off.
  sink = FileSink{};
  if (path.empty()) return true;
  sink.file = std::fopen(path.c_str(), "a");
  if (!sink.file) return false;
  sink.path = path;
  sink.cap = capBytes;
  // The starting position in append mode varies by platform; seeking first makes ftell count what
  // the file already holds towards the cap.
  std::fseek(sink.file, 0, SEEK_END);
  sink.bytes = std::ftell(sink.file);
  return true;
}

void Log::SetLevel(LogLevel level) {
  Level() = level;
}

LogLevel Log::level() {
  return Level();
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
