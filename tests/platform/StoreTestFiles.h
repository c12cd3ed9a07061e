// Folders and files for the store's tests: a temporary folder, raw bytes in and out, and the
// engine log lines a test looks for.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/TempData.h"

namespace ts {

// Runs SQL on the file at `path` as another program would, past any store's connection (making
// the database when there is none).
inline void MakeDatabase(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline int LogLinesContaining(const std::string& text) {
  const auto& lines = Log::Lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](std::string_view line) {
    return line.find(text) != std::string::npos;
  }));
}

// The one log line that mentions every piece, or "" when there is none.
inline std::string LogLineWith(const std::vector<std::string>& pieces) {
  for (std::string_view line : Log::Lines()) {
    if (std::all_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
          return line.find(piece) != std::string::npos;
        })) {
      return std::string(line);
    }
  }
  return "";
}

// Runs `body` in a forked child, a process of its own as a second instance of the game would be,
// and returns its exit code, or 128 + the signal that ended it. The child's log is as quiet as
// the test's.
inline int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace ts
