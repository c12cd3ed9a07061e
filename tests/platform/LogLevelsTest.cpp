// The log's levels, its file's cap and what it shows of control characters. Scripts read every
// line from memory whatever the level; the console and the file get only what was asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class LogLevels : public EngineFixture {
 protected:
  void TearDown() override {
    Log::OpenFile("");
    Log::SetLevel(LogLevel::Info);
    Log::Clear();
  }
  TempData dir_{"log"};
};

TEST_F(LogLevels, DebugLinesStayInMemoryAndReachTheFileOnlyWhenAsked) {
  const std::string path = dir_.File("run.log");
  ASSERT_TRUE(Log::OpenFile(path));
  Log::Debug("chalta reh");
  Log::Write("stop now");
  Log::Debug("Speed : ", "12");
  EXPECT_EQ(ReadAll(path), "stop now\n");
  EXPECT_EQ(Log::Lines().size(), 3u) << "scripts still see and count every line";
  EXPECT_EQ(Log::Lines()[2], "Speed : 12");

  Log::SetLevel(LogLevel::Debug);
  Log::Debug("chalta reh");
  EXPECT_EQ(ReadAll(path), "stop now\nchalta reh\n");
}

TEST_F(LogLevels, ALevelIsNamedDebugOrInfo) {
  LogLevel level = LogLevel::Info;
  EXPECT_TRUE(ParseLogLevel("debug", level));
  EXPECT_EQ(level, LogLevel::Debug);
  EXPECT_TRUE(ParseLogLevel("info", level));
  EXPECT_EQ(level, LogLevel::Info);
  for (const char* bad : {"", "DEBUG", "verbose", "debug "}) {
    EXPECT_FALSE(ParseLogLevel(bad, level)) << bad;
  }
}

TEST_F(LogLevels, AFullFileStepsAsideWholeAndANewOneBegins) {
  const std::string path = dir_.File("run.log");
  // Ten bytes a line: three lines fit a cap of 32, the fourth starts a new file.
  ASSERT_TRUE(Log::OpenFile(path, 32));
  for (const char* line : {"line 0001", "line 0002", "line 0003", "line 0004"}) Log::Write(line);
  EXPECT_EQ(ReadAll(path + ".1"), "line 0001\nline 0002\nline 0003\n");
  EXPECT_EQ(ReadAll(path), "line 0004\n");
  // Again: the older file is replaced, so at most two caps' worth stay on disk.
  for (const char* line : {"line 0005", "line 0006", "line 0007"}) Log::Write(line);
  EXPECT_EQ(ReadAll(path + ".1"), "line 0004\nline 0005\nline 0006\n");
  EXPECT_EQ(ReadAll(path), "line 0007\n");
  EXPECT_FALSE(std::filesystem::exists(path + ".2"));
}

TEST_F(LogLevels, AFileAlreadyNearItsCapCountsWhatItHolds) {
  const std::string path = dir_.File("run.log");
  std::ofstream(path) << "from before\n";
  ASSERT_TRUE(Log::OpenFile(path, 20));
  Log::Write("line 0001");
  EXPECT_EQ(ReadAll(path + ".1"), "from before\n");
  EXPECT_EQ(ReadAll(path), "line 0001\n");
}

TEST_F(LogLevels, ControlCharactersReachTheFileEscapedAndMemoryAsWritten) {
  const std::string path = dir_.File("run.log");
  ASSERT_TRUE(Log::OpenFile(path));
  Log::Write("scenes/x.json: /objects/0/name: \x1b[2J\x07 bell\ttab\x7f");
  EXPECT_EQ(ReadAll(path), "scenes/x.json: /objects/0/name: \\x1b[2J\\x07 bell\\x09tab\\x7f\n");
  EXPECT_EQ(Log::Lines().back(), "scenes/x.json: /objects/0/name: \x1b[2J\x07 bell\ttab\x7f");
  EXPECT_EQ(EscapeControls("plain, caf\xc3\xa9"), "plain, caf\xc3\xa9") << "UTF-8 passes as it is";
  EXPECT_EQ(EscapeControls(std::string("a\0b", 3)), "a\\x00b");
}

}  // namespace
}  // namespace ts
