#include "platform/core/Log.h"

namespace ts {

std::vector<std::string>& Log::Memory() {
  static std::vector<std::string> lines;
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
  std::vector<std::string>& memory = Memory();
  if (memory.size() >= kKeptLines) {
    const size_t drop = kKeptLines / 2;
    memory.erase(memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(drop));
    DroppedCount() += drop;
  }
  memory.emplace_back(line);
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

const std::vector<std::string>& Log::Lines() {
  return Memory();
}

size_t Log::Dropped() {
  return DroppedCount();
}

void Log::Clear() {
  Memory().clear();
  DroppedCount() = 0;
}

}  // namespace ts
