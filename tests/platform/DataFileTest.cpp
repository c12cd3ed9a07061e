// Reading a data file whole: a regular file is read, anything else in its place is refused with
// the reason, at once (a pipe with no writer does not block, a device is not read forever).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/DataFile.h"
#include "support/TempData.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

TEST(DataFileTest, OnlyARegularFileIsReadAndEverythingElseSaysWhatItIs) {
  TempData dir{"datafile"};
  const struct {
    const char* what;
    std::function<std::string()> make;  // the path to read
    const char* error;                  // "" for a file that reads
  } cases[] = {
      {"a file", [&] { return dir.Write("scene.json", std::string("{\"a\": 1}\0\n", 10)); }, ""},
      {"an empty file", [&] { return dir.Write("empty.json", ""); }, ""},
      {"a missing file", [&] { return dir.File("none.json"); }, "cannot open the file"},
      {"a folder",
       [&] {
         fs::create_directory(dir.File("folder.json"));
         return dir.File("folder.json");
       },
       "it is a folder, not a file"},
      {"a pipe with no writer",
       [&] {
         ::mkfifo(dir.File("pipe.json").c_str(), 0600);
         return dir.File("pipe.json");
       },
       "it is a pipe or a socket, not a file"},
      {"a device", [] { return std::string("/dev/zero"); }, "it is a device, not a file"},
      {"a path through a file",
       [&] {
         dir.Write("plain", "x");
         return dir.File("plain/scene.json");
       },
       "cannot open the file: Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.make();
    std::string text = "untouched";
    EXPECT_EQ(ReadDataFile(path, text), c.error);
    if (*c.error == '\0') {
      EXPECT_EQ(text, fs::file_size(path) == 0 ? "" : std::string("{\"a\": 1}\0\n", 10));
    } else {
      EXPECT_EQ(text, "untouched");
    }
  }
}

// Root reads any file, so the reading runs as "nobody" then.
TEST(DataFileTest, AFileThatMayNotBeReadSaysSo) {
  TempData dir{"datafile"};
  dir.Write("secret.json", "{}");
  ASSERT_EQ(::chmod(dir.File("secret.json").c_str(), 0), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(9);
    std::string text;
    ::_exit(ReadDataFile(dir.File("secret.json"), text) == "cannot open the file: Permission denied"
                ? 0
                : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace ts
