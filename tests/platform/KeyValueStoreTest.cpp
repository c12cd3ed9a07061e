// The key-value store and the Prefs facade: value semantics, durability across a SIGKILL, and what
// happens to damaged, foreign and unwritable store files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "FaultVfs.h"
#include "StoreTestFiles.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"
#include "support/EngineFixture.h"
#include "support/TempData.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Forked children inherit the fixture's quiet log.
class KeyValueStoreTest : public EngineFixture {
 protected:
  void TearDown() override {
    Prefs::Use(nullptr);
    Log::SetEcho(true);
  }

  // The entries of the folder that the store moved aside under `label` (main files only).
  static std::vector<std::string> MovedAside(const TempData& dir, const std::string& label) {
    std::vector<std::string> moved;
    for (const std::string& name : dir.Entries()) {
      if (name.rfind("prefs.db." + label + "-", 0) != 0) continue;
      const bool companion =
          name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (!companion) moved.push_back(dir.File(name));
    }
    return moved;
  }

  // Checks the whole contract for a bad file: moved aside whole, both paths logged, store empty,
  // usable and persistent at the original path.
  static void ExpectMovedAside(const TempData& dir, const std::string& label,
                               const std::string& oldBytes, const std::string& reason = "") {
    const std::string path = dir.File("prefs.db");
    auto store = KeyValueStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->path(), path);
    EXPECT_FALSE(store->IsInMemory());

    const auto moved = MovedAside(dir, label);
    ASSERT_EQ(moved.size(), 1u) << "folder holds: " << ::testing::PrintToString(dir.Entries());
    EXPECT_EQ(ReadBytes(moved[0]), oldBytes) << "the old bytes must survive under the new name";
    EXPECT_NE(LogLineWith({path + " ", moved[0], reason}), "")
        << "no log line names both paths" << ::testing::PrintToString(Log::Lines());

    EXPECT_FALSE(store->HasKey("score"));
    EXPECT_EQ(store->GetInt("score", -1), -1);
    store->SetInt("score", 77);
    EXPECT_EQ(store->GetInt("score"), 77);
    store.reset();

    Log::Clear();
    auto again = KeyValueStore::Open(path);
    EXPECT_EQ(again->GetInt("score"), 77);
    EXPECT_EQ(MovedAside(dir, label).size(), 1u) << "a good store must not be moved";
    EXPECT_EQ(LogLinesContaining("moved"), 0);
  }
};

// ---- Values ----------------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, MissingKeysReadTheCallersDefault) {
  auto store = KeyValueStore::InMemory();
  EXPECT_EQ(store->GetInt("score"), 0);
  EXPECT_EQ(store->GetFloat("tiltsens"), 0.0f);
  EXPECT_EQ(store->GetString("RewardVideo"), "");
  EXPECT_EQ(store->GetInt("score", 42), 42);
  EXPECT_EQ(store->GetFloat("tiltsens", 1.0f), 1.0f);
  EXPECT_EQ(store->GetString("RewardVideo", "false"), "false");
  EXPECT_FALSE(store->HasKey("score"));
  EXPECT_EQ(store->path(), ":memory:");
  EXPECT_TRUE(store->IsInMemory());
}

TEST_F(KeyValueStoreTest, ValuesOfEachTypeComeBackExactly) {
  auto store = KeyValueStore::InMemory();
  store->SetInt("min", INT_MIN);
  store->SetInt("max", INT_MAX);
  store->SetInt("minus", -1);
  store->SetFloat("tenth", 0.1f);
  store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  store->SetFloat("big", std::numeric_limits<float>::max());
  store->SetFloat("inf", -std::numeric_limits<float>::infinity());
  store->SetFloat("nan", std::nanf(""));
  store->SetString("empty", "");
  store->SetString("utf8",
                   "Gr\xC3\xBC\xC3\x9F"
                   "e \xE2\x9C\x93");
  store->SetString("nul", std::string("a\0b", 3));
  store->SetString("long", std::string(100000, 'x'));

  EXPECT_EQ(store->GetInt("min"), INT_MIN);
  EXPECT_EQ(store->GetInt("max"), INT_MAX);
  EXPECT_EQ(store->GetInt("minus"), -1);
  EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
  EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store->GetFloat("big"), std::numeric_limits<float>::max());
  EXPECT_EQ(store->GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 5.0f)));
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_EQ(store->GetString("utf8"),
            "Gr\xC3\xBC\xC3\x9F"
            "e \xE2\x9C\x93");
  EXPECT_EQ(store->GetString("nul"), std::string("a\0b", 3));
  EXPECT_EQ(store->GetString("long"), std::string(100000, 'x'));
  EXPECT_EQ(store->failedWrites(), 0);
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeGivesTheDefault) {
  auto store = KeyValueStore::InMemory();
  store->SetFloat("tiltsens", 2.5f);
  store->SetInt("score", 12);
  store->SetString("RewardVideo", "true");
  store->SetString("digits", "123");  // looks like a number, is a string

  EXPECT_EQ(store->GetInt("tiltsens", 7), 7);
  EXPECT_EQ(store->GetString("tiltsens", "d"), "d");
  EXPECT_EQ(store->GetFloat("score", 4.0f), 4.0f);
  EXPECT_EQ(store->GetString("score", "d"), "d");
  EXPECT_EQ(store->GetInt("RewardVideo", 9), 9);
  EXPECT_EQ(store->GetFloat("RewardVideo", 9.0f), 9.0f);
  EXPECT_EQ(store->GetInt("digits", -5), -5);
  EXPECT_EQ(store->GetString("digits"), "123");

  // HasKey does not care about the type.
  for (const char* key : {"tiltsens", "score", "RewardVideo", "digits"}) {
    EXPECT_TRUE(store->HasKey(key)) << key;
  }
}

TEST_F(KeyValueStoreTest, AWriteReplacesValueAndTypeAtOnce) {
  auto store = KeyValueStore::InMemory();
  store->SetInt("k", 5);
  store->SetString("k", "five");
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_EQ(store->GetString("k"), "five");
  store->SetFloat("k", 5.5f);
  EXPECT_EQ(store->GetString("k", "none"), "none");
  EXPECT_EQ(store->GetFloat("k"), 5.5f);
  store->SetInt("k", 6);
  EXPECT_EQ(store->GetInt("k"), 6);
  EXPECT_EQ(store->GetFloat("k", -1.0f), -1.0f);
  store->SetInt("k", 7);
  EXPECT_EQ(store->GetInt("k"), 7);
}

TEST_F(KeyValueStoreTest, KeysAreCaseSensitive) {
  auto store = KeyValueStore::InMemory();
  store->SetString("RewardVideo", "true");
  store->SetInt("rewardvideo", 2);
  EXPECT_EQ(store->GetString("RewardVideo"), "true");
  EXPECT_EQ(store->GetInt("rewardvideo"), 2);
  EXPECT_FALSE(store->HasKey("Rewardvideo"));
  EXPECT_FALSE(store->HasKey("REWARDVIDEO"));
  store->SetInt("ModeNo", 3);
  EXPECT_FALSE(store->HasKey("modeno"));
}

// Quotes, semicolons and SQL in keys and values are plain text, which only bound parameters give.
TEST_F(KeyValueStoreTest, EmptyKeysAndOddCharactersAreStoredVerbatim) {
  const std::vector<std::string> texts = {
      "",
      "'",
      "\"",
      "a'b\"c",
      "x'; DROP TABLE prefs; --",
      "' OR '1'='1",
      "\"); DELETE FROM prefs WHERE (\"1\"=\"1",
      "%_*?[]\\",
      "semi;colon;",
      "line\nbreak\ttab\r",
      std::string("nul\0inside", 10),
      "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9A\x82",
      " leading and trailing ",
  };
  auto store = KeyValueStore::InMemory();
  int n = 0;
  for (const std::string& key : texts) store->SetInt(key, ++n);
  for (const std::string& text : texts) {
    store->SetString("value", text);
    store->SetString(text + "#", text);  // the same text as a value, under a key of its own
  }

  n = 0;
  for (const std::string& key : texts) {
    EXPECT_TRUE(store->HasKey(key)) << ::testing::PrintToString(key);
    EXPECT_EQ(store->GetInt(key), ++n) << ::testing::PrintToString(key);
    EXPECT_EQ(store->GetString(key + "#"), key) << ::testing::PrintToString(key);
  }
  EXPECT_EQ(store->GetString("value"), texts.back());
  // Nothing leaked into similar keys.
  EXPECT_FALSE(store->HasKey("x"));
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("1"));
  EXPECT_FALSE(store->HasKey("nul"));
  EXPECT_EQ(store->failedWrites(), 0);
}

TEST_F(KeyValueStoreTest, DeleteRemovesTheKeyOfAnyType) {
  auto store = KeyValueStore::InMemory();
  store->SetInt("a", 1);
  store->SetFloat("b", 1.0f);
  store->SetString("c", "1");
  for (const char* key : {"a", "b", "c"}) {
    store->DeleteKey(key);
    EXPECT_FALSE(store->HasKey(key));
  }
  EXPECT_EQ(store->GetInt("a", 8), 8);
  store->DeleteKey("never there");  // no-op, no failure
  EXPECT_EQ(store->failedWrites(), 0);
  EXPECT_EQ(LogLinesContaining("store:"), 0);
}

// The change hook hears each write and delete once, with what the key holds afterwards.
TEST_F(KeyValueStoreTest, TheChangeHookHearsEveryWriteAndDelete) {
  auto store = KeyValueStore::InMemory();
  std::vector<std::pair<std::string, KeyValueStore::Written>> heard;
  store->OnChange([&heard](const std::string& key, const KeyValueStore::Written& value) {
    heard.emplace_back(key, value);
  });
  store->SetInt("score", 7);
  store->SetFloat("tiltsens", 0.25f);
  store->SetString("RewardVideo", "false");
  store->DeleteKey("score");
  const std::vector<std::pair<std::string, KeyValueStore::Written>> expected = {
      {"score", 7},
      {"tiltsens", 0.25f},
      {"RewardVideo", std::string("false")},
      {"score", std::monostate{}},
  };
  EXPECT_EQ(heard, expected);
  store->OnChange(nullptr);
  store->SetInt("score", 8);
  EXPECT_EQ(heard.size(), expected.size()) << "a cleared hook hears nothing";
}

TEST_F(KeyValueStoreTest, InMemoryStoresAreIndependent) {
  auto first = KeyValueStore::InMemory();
  auto second = KeyValueStore::Open(":memory:");
  first->SetInt("score", 1);
  EXPECT_FALSE(second->HasKey("score"));
  EXPECT_TRUE(second->IsInMemory());
}

// ---- Files -----------------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, AFileStoreKeepsItsValuesAcrossReopening) {
  TempData dir{"store"};
  const std::string path = dir.File("nested/folders/prefs.db");  // folders are created on open
  {
    auto store = KeyValueStore::Open(path);
    EXPECT_EQ(store->path(), path);
    EXPECT_FALSE(store->IsInMemory());
    store->SetInt("score", 1500);
    store->SetFloat("tiltsens", 0.75f);
    store->SetString("RewardVideo", "false");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
  }
  auto store = KeyValueStore::Open(path);
  EXPECT_EQ(store->GetInt("score"), 1500);
  EXPECT_EQ(store->GetFloat("tiltsens"), 0.75f);
  EXPECT_EQ(store->GetString("RewardVideo"), "false");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(LogLinesContaining("store:"), 0) << "a good store opens silently";
}

TEST_F(KeyValueStoreTest, TheFileIsMarkedAsOursAndUsesWal) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  KeyValueStore::Open(path)->SetInt("score", 1);
  // The SQLite header: application_id at offset 68 (big-endian), read/write versions 2 = WAL.
  const std::string header = ReadBytes(path).substr(0, 100);
  ASSERT_EQ(header.size(), 100u);
  EXPECT_EQ(header.substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);
  EXPECT_EQ(header.substr(68, 4), "TRKS");
}

TEST_F(KeyValueStoreTest, AZeroLengthFileIsTakenOverAsANewStore) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  WriteBytes(path, "");
  auto store = KeyValueStore::Open(path);
  EXPECT_FALSE(store->IsInMemory());
  store->SetInt("score", 3);
  EXPECT_EQ(store->GetInt("score"), 3);
  EXPECT_TRUE(MovedAside(dir, "damaged").empty());
  EXPECT_TRUE(MovedAside(dir, "foreign").empty());
}

TEST_F(KeyValueStoreTest, DefaultPathFollowsXdgDataHomeThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::optional<std::string> xdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
  const std::optional<std::string> home =
      oldHome ? std::optional<std::string>(oldHome) : std::nullopt;

  ::setenv("XDG_DATA_HOME", "/data/here", 1);
  ::setenv("HOME", "/home/driver", 1);
  EXPECT_EQ(KeyValueStore::DefaultPath(), "/data/here/trackside/prefs.db");
  ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(KeyValueStore::DefaultPath(), "/home/driver/.local/share/trackside/prefs.db");
  ::setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(KeyValueStore::DefaultPath(), "/home/driver/.local/share/trackside/prefs.db");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(KeyValueStore::DefaultPath(), "/home/driver/.local/share/trackside/prefs.db");

  if (xdg)
    ::setenv("XDG_DATA_HOME", xdg->c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  if (home)
    ::setenv("HOME", home->c_str(), 1);
  else
    ::unsetenv("HOME");
}

// ---- Damaged and foreign files ---------------------------------------------------------------

TEST_F(KeyValueStoreTest, GarbageBytesAreMovedAside) {
  TempData dir{"store"};
  std::string garbage;
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 7919) % 251);
  WriteBytes(dir.File("prefs.db"), garbage);
  ExpectMovedAside(dir, "damaged", garbage);
}

TEST_F(KeyValueStoreTest, ATextFileIsMovedAside) {
  TempData dir{"store"};
  WriteBytes(dir.File("prefs.db"), "score=1500\n");
  ExpectMovedAside(dir, "damaged", "score=1500\n");
}

TEST_F(KeyValueStoreTest, ATruncatedStoreIsMovedAside) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  {
    auto store = KeyValueStore::Open(path);
    for (int i = 0; i < 300; ++i)
      store->SetString("key" + std::to_string(i), std::string(100, 'v'));
  }
  const std::string whole = ReadBytes(path);
  ASSERT_GT(whole.size(), 4u * 4096u);
  for (std::size_t cut : {std::size_t{60}, std::size_t{4096}, whole.size() / 2}) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    TempData each{"store"};
    WriteBytes(each.File("prefs.db"), whole.substr(0, cut));
    ExpectMovedAside(each, "damaged", whole.substr(0, cut));
  }
}

TEST_F(KeyValueStoreTest, AStoreWithCorruptPagesIsMovedAside) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  {
    auto store = KeyValueStore::Open(path);
    for (int i = 0; i < 300; ++i)
      store->SetString("key" + std::to_string(i), std::string(100, 'v'));
  }
  std::string bytes = ReadBytes(path);
  ASSERT_GT(bytes.size(), 3u * 4096u);
  // Scribble over the start of page 2, the table's root: the header still says "ours".
  for (std::size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\x5a';
  WriteBytes(path, bytes);
  ExpectMovedAside(dir, "damaged", bytes);
}

TEST_F(KeyValueStoreTest, ADatabaseOfAnotherProgramIsMovedAsideIntact) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  MakeDatabase(path, "CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('alice');");
  const std::string bytes = ReadBytes(path);
  ExpectMovedAside(dir, "foreign", bytes);

  // The other program's data is still a working database under the new name.
  const auto moved = MovedAside(dir, "foreign");
  ASSERT_EQ(moved.size(), 1u);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(moved[0].c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM users", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "alice");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// Our table layout is not enough: without our application_id the file belongs to someone else.
TEST_F(KeyValueStoreTest, ALookAlikeWithoutOurApplicationIdIsForeign) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  MakeDatabase(path,
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
               "INSERT INTO prefs VALUES ('score', 'int', 999);");
  ExpectMovedAside(dir, "foreign", ReadBytes(path));
}

TEST_F(KeyValueStoreTest, AStoreOfAnotherSchemaVersionIsMovedAside) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  MakeDatabase(path, "PRAGMA application_id = " + std::to_string(KeyValueStore::kApplicationId) +
                         "; PRAGMA user_version = 2; CREATE TABLE prefs2 (k, v);");
  ExpectMovedAside(dir, "foreign", ReadBytes(path), "schema version 2");
}

TEST_F(KeyValueStoreTest, JournalFilesMoveTogetherWithTheBadFile) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  WriteBytes(path, "not a database at all");
  WriteBytes(path + "-wal", "stale wal bytes");
  WriteBytes(path + "-shm", "stale shm bytes");
  ExpectMovedAside(dir, "damaged", "not a database at all");
  const auto moved = MovedAside(dir, "damaged");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadBytes(moved[0] + "-wal"), "stale wal bytes");
  EXPECT_EQ(ReadBytes(moved[0] + "-shm"), "stale shm bytes");
}

// SQLite itself would delete a -wal beside a zero-length database; we move both aside instead.
TEST_F(KeyValueStoreTest, AnEmptyFileWithAWalBesideItIsMovedAsideWithIt) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  WriteBytes(path, "");
  WriteBytes(path + "-wal", "wal of an empty file");
  ExpectMovedAside(dir, "damaged", "", "journal files");
  const auto moved = MovedAside(dir, "damaged");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadBytes(moved[0] + "-wal"), "wal of an empty file");
}

// Another program's database in WAL mode moves with its -wal: the moved pair still opens whole.
TEST_F(KeyValueStoreTest, AForeignWalDatabaseMovesWithItsWal) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                         "CREATE TABLE t (x); INSERT INTO t VALUES (42);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Keep the connection open: its data lives only in the -wal, as after a crash of that program.
  ASSERT_TRUE(fs::exists(path + "-wal"));
  const std::string wal = ReadBytes(path + "-wal");
  const std::string main = ReadBytes(path);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another process, so the other program's open connection and locks are not ours.
    auto store = KeyValueStore::Open(path);
    ::_exit(store->IsInMemory() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto moved = MovedAside(dir, "foreign");
  ASSERT_EQ(moved.size(), 1u) << ::testing::PrintToString(dir.Entries());
  EXPECT_EQ(ReadBytes(moved[0]), main);
  EXPECT_EQ(ReadBytes(moved[0] + "-wal"), wal);
  sqlite3_close(db);  // the other program goes away (its files were renamed under it)

  sqlite3* aside = nullptr;
  ASSERT_EQ(sqlite3_open_v2(moved[0].c_str(), &aside, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(aside, "SELECT x FROM t", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 42);
  sqlite3_finalize(stmt);
  sqlite3_close(aside);
}

TEST_F(KeyValueStoreTest, JournalFilesOfAMissingStoreAreMovedAsideBeforeStartingFresh) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  WriteBytes(path + "-wal", "orphaned wal");
  auto store = KeyValueStore::Open(path);
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_FALSE(store->HasKey("score"));
  store->SetInt("score", 1);
  const auto entries = dir.Entries();
  const auto orphan = std::find_if(entries.begin(), entries.end(), [](const std::string& name) {
    return name.starts_with("prefs.db.orphaned-") && name.ends_with("-wal");
  });
  ASSERT_NE(orphan, entries.end()) << ::testing::PrintToString(entries);
  EXPECT_EQ(ReadBytes(dir.File(*orphan)), "orphaned wal");
  EXPECT_NE(LogLineWith({path, "orphaned"}), "");
}

// Moving aside never takes a name that exists, even when the timestamped names are all taken.
TEST_F(KeyValueStoreTest, MovingAsideNeverOverwritesAnotherFile) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  // Occupy the names of this second and the next few, in case the clock ticks during the test.
  std::vector<std::string> decoys;
  const std::time_t now = std::time(nullptr);
  for (int s = 0; s < 4; ++s) {
    const std::time_t t = now + s;
    std::tm local{};
    ::localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string name = path + ".damaged-" + stamp;
    WriteBytes(name, "decoy " + std::to_string(s));
    decoys.push_back(name);
  }
  WriteBytes(path, "first bad file");
  KeyValueStore::Open(path).reset();
  WriteBytes(path, "second bad file");
  KeyValueStore::Open(path).reset();

  for (int s = 0; s < 4; ++s) EXPECT_EQ(ReadBytes(decoys[s]), "decoy " + std::to_string(s));
  std::vector<std::string> contents;
  for (const std::string& moved : MovedAside(dir, "damaged")) contents.push_back(ReadBytes(moved));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"decoy 0", "decoy 1", "decoy 2", "decoy 3",
                                                "first bad file", "second bad file"}));
}

// ---- Unusable locations ----------------------------------------------------------------------

// Tests run as root too, where permissions do not stop anything; a file in place of a folder does.
TEST_F(KeyValueStoreTest, AnUnusableFolderFallsBackToMemory) {
  TempData dir{"store"};
  WriteBytes(dir.File("blocker"), "a file where a folder should be");
  const std::string path = dir.File("blocker/trackside/prefs.db");
  auto store = KeyValueStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->IsInMemory());
  EXPECT_EQ(store->path(), ":memory:");
  EXPECT_NE(LogLineWith({path, "in memory"}), "");
  store->SetInt("score", 10);
  EXPECT_EQ(store->GetInt("score"), 10);
  EXPECT_EQ(ReadBytes(dir.File("blocker")), "a file where a folder should be");
}

TEST_F(KeyValueStoreTest, AFolderAtTheStorePathIsLeftAloneAndTheStoreLivesInMemory) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  fs::create_directory(path);
  WriteBytes(path + "/inside", "kept");
  auto store = KeyValueStore::Open(path);
  EXPECT_TRUE(store->IsInMemory());
  EXPECT_NE(LogLineWith({path, "not a regular file"}), "");
  EXPECT_EQ(ReadBytes(path + "/inside"), "kept");
  store->SetString("RewardVideo", "true");
  EXPECT_EQ(store->GetString("RewardVideo"), "true");
}

TEST_F(KeyValueStoreTest, AnEmptyPathFallsBackToMemory) {
  auto store = KeyValueStore::Open("");
  EXPECT_TRUE(store->IsInMemory());
  EXPECT_EQ(LogLinesContaining("in memory"), 1);
}

// ---- Durability ------------------------------------------------------------------------------

// The child writes, tells the parent through a pipe that the calls returned, and is SIGKILLed:
// no destructor, no close, no checkpoint. The values must be there when the parent reopens.
TEST_F(KeyValueStoreTest, WritesSurviveSigkillRightAfterTheyReturn) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    auto store = KeyValueStore::Open(path);
    store->SetInt("score", 4321);
    store->SetFloat("tiltsens", 0.25f);
    store->SetString("RewardVideo", "true");
    const char done = store->failedWrites() == 0 && !store->IsInMemory() ? 'y' : 'n';
    if (::write(pipeFds[1], &done, 1) != 1) ::_exit(3);
    for (;;) ::pause();
  }
  ::close(pipeFds[1]);
  char done = 0;
  ASSERT_EQ(::read(pipeFds[0], &done, 1), 1);
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(done, 'y');
  // Killed before any close: the data is in the write-ahead log, not yet in the main file.
  EXPECT_TRUE(fs::exists(path + "-wal"));

  auto store = KeyValueStore::Open(path);
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_EQ(store->GetInt("score"), 4321);
  EXPECT_EQ(store->GetFloat("tiltsens"), 0.25f);
  EXPECT_EQ(store->GetString("RewardVideo"), "true");
  EXPECT_EQ(LogLinesContaining("store:"), 0) << "recovering our own WAL is not damage";
}

// Every acknowledged write of a running sequence survives: the kill lands mid-sequence.
TEST_F(KeyValueStoreTest, EveryAcknowledgedWriteOfASequenceSurvivesSigkill) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  {
    auto store = KeyValueStore::Open(path);
    store->SetInt("score", 0);
  }
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    auto store = KeyValueStore::Open(path);
    for (int i = 1;; ++i) {
      store->SetInt("score", i);
      store->SetString("levelno", std::to_string(i));
      const char tick = 't';
      if (::write(pipeFds[1], &tick, 1) != 1) ::_exit(3);
    }
  }
  ::close(pipeFds[1]);
  int acknowledged = 0;
  char tick = 0;
  while (acknowledged < 25 && ::read(pipeFds[0], &tick, 1) == 1) ++acknowledged;
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(acknowledged, 25);

  auto store = KeyValueStore::Open(path);
  const int score = store->GetInt("score");
  EXPECT_GE(score, acknowledged);
  // The two keys were written one after the other: the string is the score or one behind.
  const int level = std::atoi(store->GetString("levelno").c_str());
  EXPECT_TRUE(level == score || level == score - 1) << score << " / " << level;
}

// A write the disk refuses (here: the file-size limit, as a full disk would) is logged, counted,
// leaves the old value, and neither crashes nor damages the store.
TEST_F(KeyValueStoreTest, AFailedWriteIsLoggedAndChangesNothing) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  {
    auto store = KeyValueStore::Open(path);
    store->SetInt("score", 1);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log::Clear();
    ::signal(SIGXFSZ, SIG_IGN);  // get EFBIG from write() instead of a signal
    auto store = KeyValueStore::Open(path);
    store->SetInt("score", 2);  // the write-ahead log now exists with one frame
    const rlim_t limit = static_cast<rlim_t>(fs::file_size(path + "-wal")) + 1024;
    const rlimit rl{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(10);
    store->SetString("big", std::string(1 << 20, 'b'));
    if (store->failedWrites() != 1) ::_exit(11);
    if (LogLinesContaining("could not write \"big\"") != 1) ::_exit(12);
    if (store->HasKey("big")) ::_exit(13);
    if (store->GetInt("score") != 2) ::_exit(14);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0);

  auto store = KeyValueStore::Open(path);
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_EQ(store->GetInt("score"), 2);
  EXPECT_FALSE(store->HasKey("big"));
  EXPECT_EQ(LogLinesContaining("store:"), 0);
}

// ---- Creation, sharing and damage under way ---------------------------------------------------

// The child dies by SIGKILL at its n-th file operation, for every n from the first until the
// creation and a first write get through: no kill may leave a file that the next start cannot use.
TEST_F(KeyValueStoreTest, ACreationKilledAtAnyFileOperationLeavesAStoreThatOpens) {
  int kills = 0;
  for (int n = 1; n < 400; ++n) {
    SCOPED_TRACE("killed at file operation " + std::to_string(n));
    TempData dir{"store"};
    const std::string path = dir.File("prefs.db");
    const int status = InChild([&] {
      FaultVfs::Install();
      FaultVfs::Arm(FaultVfs::Op::Any, n, FaultVfs::Action::Kill);
      auto store = KeyValueStore::Open(path);
      store->SetInt("score", 7);
      return store->IsInMemory() ? 1 : 0;
    });
    if (status == 0) break;  // n is past the last operation: nothing left to kill
    ASSERT_EQ(status, 128 + SIGKILL);
    ++kills;
    Log::Clear();
    {
      auto store = KeyValueStore::Open(path);
      ASSERT_FALSE(store->IsInMemory()) << ::testing::PrintToString(Log::Lines());
      EXPECT_EQ(store->GetInt("score", 7), 7) << "a value nobody wrote";
      store->SetInt("levelno", 3);
    }
    EXPECT_EQ(KeyValueStore::Open(path)->GetInt("levelno"), 3);
    EXPECT_TRUE(MovedAside(dir, "damaged").empty()) << ::testing::PrintToString(dir.Entries());
    EXPECT_EQ(LogLinesContaining("store:"), 0) << ::testing::PrintToString(Log::Lines());
  }
  EXPECT_GT(kills, 10) << "the creation should have been cut at many points";
}

// Both start at the same moment on a folder with no store: they share one file, and neither takes
// the other's live or half-made file for damage nor falls back to memory.
TEST_F(KeyValueStoreTest, TwoProcessesStartingTogetherShareOneNewStore) {
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    TempData dir{"store"};
    const std::string path = dir.File("prefs.db");
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
      children[i] = ::fork();
      ASSERT_GE(children[i], 0);
      if (children[i] == 0) {
        ::close(gate[1]);
        char go;
        (void)::read(gate[0], &go, 1);  // returns when the parent closes the gate: both at once
        auto store = KeyValueStore::Open(path);
        store->SetInt("child" + std::to_string(i), i + 1);
        ::_exit(store->IsInMemory() ? 1 : store->failedWrites() != 0 ? 2 : 0);
      }
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_TRUE(MovedAside(dir, "damaged").empty()) << ::testing::PrintToString(dir.Entries());
    EXPECT_TRUE(MovedAside(dir, "foreign").empty()) << ::testing::PrintToString(dir.Entries());
    auto store = KeyValueStore::Open(path);
    EXPECT_EQ(store->GetInt("child0"), 1);
    EXPECT_EQ(store->GetInt("child1"), 2);
  }
}

// After a frame the write-ahead log is empty, so a log that is later scribbled over or cut costs
// at most the writes since that frame, and its state is logged instead of passing in silence.
// The last frame's writes are two transactions still in the log: one frame each. SQLite replays the
// log up to the first frame that does not check out and says nothing of the rest; the store says
// how many bytes that was, and the rest of the store is whole.
TEST_F(KeyValueStoreTest, ADamagedWalCostsAtMostTheWritesOfTheLastFrame) {
  constexpr std::size_t kHeader = 32;
  const struct {
    const char* what;
    std::function<std::string(const std::string& wal, std::size_t frame)> damage;
    int levelno, vehicle;  // what the two transactions in the log leave readable (0: dropped)
    int fromFrame;  // the first frame SQLite did not replay; -1: none of the log, header included
    bool reported;
  } cases[] = {
      {"sound", [](const std::string& wal, std::size_t) { return wal; }, 3, 5, 0, false},
      {"garbage",
       [](const std::string& wal, std::size_t) { return std::string(wal.size(), '\x5a'); }, 0, 0,
       -1, true},
      {"cut inside its header",
       [](const std::string& wal, std::size_t) { return wal.substr(0, 10); }, 0, 0, -1, true},
      {"scribbled inside its first frame",
       [](std::string wal, std::size_t) {
         wal[kHeader + 24 + 100] ^= 0x5a;
         return wal;
       },
       0, 0, 0, true},
      {"cut in the middle of its second frame",
       [](const std::string& wal, std::size_t frame) {
         return wal.substr(0, kHeader + frame + frame / 2);
       },
       3, 0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempData dir{"store"};
    const std::string path = dir.File("prefs.db");
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = KeyValueStore::Open(path);
      Prefs::Use(store.get());
      Engine engine(dir.path());
      Prefs::SetInt("score", 1500);
      Prefs::SetString("RewardVideo", "true");
      engine.Frame(1.0f / 60.0f);
      Prefs::SetInt("levelno", 3);  // a new frame's writes, still in the log
      Prefs::SetInt("vehicle", 5);
      const char y = 'y';
      if (::write(done[1], &y, 1) != 1) ::_exit(3);
      for (;;) ::pause();
    }
    char y = 0;
    ASSERT_EQ(::read(done[0], &y, 1), 1);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    ::close(done[0]);
    ::close(done[1]);
    const std::string wal = ReadBytes(path + "-wal");
    ASSERT_GT(wal.size(), kHeader);
    const std::size_t frame =
        24 + (std::size_t{std::uint8_t(wal[8])} << 24 | std::size_t{std::uint8_t(wal[9])} << 16 |
              std::size_t{std::uint8_t(wal[10])} << 8 | std::uint8_t(wal[11]));
    ASSERT_EQ(wal.size(), kHeader + 2 * frame) << "one frame for each write";
    const std::string damaged = c.damage(wal, frame);
    WriteBytes(path + "-wal", damaged);

    auto store = KeyValueStore::Open(path);
    EXPECT_FALSE(store->IsInMemory());
    EXPECT_EQ(store->GetInt("score"), 1500);
    EXPECT_EQ(store->GetString("RewardVideo"), "true");
    EXPECT_EQ(store->GetInt("levelno"), c.levelno);
    EXPECT_EQ(store->GetInt("vehicle"), c.vehicle);
    const std::size_t from = c.fromFrame < 0 ? 0 : kHeader + std::size_t(c.fromFrame) * frame;
    const std::string line =
        LogLineWith({path + "-wal", "unusable from byte " + std::to_string(from) + " ",
                     "did not replay those " + std::to_string(damaged.size() - from) + " bytes",
                     "values written in them were dropped"});
    if (c.reported) {
      EXPECT_NE(line, "") << ::testing::PrintToString(Log::Lines());
    } else {
      EXPECT_EQ(LogLinesContaining("-wal"), 0) << ::testing::PrintToString(Log::Lines());
    }
    store->SetInt("levelno", 4);
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(path)->GetInt("levelno"), 4) << "the store works on";
  }
}

// A folder or file the game may read but not write (root ignores permissions, so the child runs
// as "nobody" then): the saved progress shows, the game plays on in memory, one line says so.
TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenStillShowsItsProgress) {
  const struct {
    const char* what;
    bool folderWritable, fileWritable;
  } cases[] = {
      {"read-only folder", false, true},
      {"read-only folder and file", false, false},
      {"read-only file", true, false},
  };
  const bool root = ::geteuid() == 0;
  const uid_t nobody = 65534;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempData dir{"store"};
    const std::string path = dir.File("prefs.db");
    KeyValueStore::Open(path)->SetInt("score", 1500);
    const std::string bytes = ReadBytes(path);
    ASSERT_FALSE(fs::exists(path + "-wal"));
    auto grant = [&](const std::string& name, bool writable, mode_t writableMode, mode_t readMode) {
      ASSERT_EQ(::chmod(name.c_str(), writable ? writableMode : readMode), 0);
      if (root) {
        ASSERT_EQ(::chown(name.c_str(), writable ? nobody : 0, writable ? nobody : 0), 0);
      }
    };
    grant(dir.path(), c.folderWritable, 0755, 0555);
    grant(path, c.fileWritable, 0644, 0444);

    const int status = InChild([&] {
      if (root && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) return 9;
      Log::Clear();
      auto store = KeyValueStore::Open(path);
      if (store->GetInt("score") != 1500) return 10;
      if (!store->IsInMemory()) return 11;
      if (LogLinesContaining("store:") != 1 || LogLinesContaining("cannot be written") != 1)
        return 12;
      store->SetInt("score", 2000);  // the run goes on with its own changes
      if (store->GetInt("score") != 2000 || store->failedWrites() != 0) return 13;
      return 0;
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
    EXPECT_EQ(ReadBytes(path), bytes) << "the file is untouched";
    EXPECT_EQ(KeyValueStore::Open(path)->GetInt("score"), 1500);
  }
}

// Another process that takes the store's write lock and keeps it for `seconds`; `sql` says how
// (the default lets readers on).
class LockHolder {
 public:
  LockHolder(const std::string& path, unsigned seconds, const char* sql = "BEGIN IMMEDIATE") {
    int held[2];
    if (::pipe(held) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      sqlite3* db = nullptr;
      if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) ::_exit(2);
      if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(3);
      const char y = 'y';
      if (::write(held[1], &y, 1) != 1) ::_exit(4);
      ::sleep(seconds);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      ::_exit(0);
    }
    char y = 0;
    holding_ = pid_ > 0 && ::read(held[0], &y, 1) == 1;
    ::close(held[0]);
    ::close(held[1]);
  }
  ~LockHolder() { EXPECT_EQ(Wait(), 0) << "the holder failed"; }
  bool holding() const { return holding_; }
  int Wait() {
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) exit_ = WEXITSTATUS(status);
    pid_ = -1;
    return exit_;
  }

 private:
  pid_t pid_ = -1;
  bool holding_ = false;
  int exit_ = 0;
};

// Held for longer than SQLite's own busy wait, the write waits it out and lands instead of failing
// with "database is locked"; held past the store's patience, it gives up, says why, and the old
// value stays.
TEST_F(KeyValueStoreTest, AWriteWaitsOutAnotherProcessHoldingTheFileOrSaysWhy) {
  const struct {
    unsigned seconds;
    bool lands;
  } cases[] = {{3, true}, {8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("held for " + std::to_string(c.seconds) + " s");
    TempData dir{"store"};
    const std::string path = dir.File("prefs.db");
    auto store = KeyValueStore::Open(path);
    store->SetInt("score", 1);
    Log::Clear();
    LockHolder holder(path, c.seconds);
    ASSERT_TRUE(holder.holding());
    store->SetInt("score", 2);
    EXPECT_EQ(store->failedWrites(), c.lands ? 0 : 1) << ::testing::PrintToString(Log::Lines());
    EXPECT_EQ(LogLineWith({"could not write \"score\"", "another program held the file"}) != "",
              !c.lands)
        << ::testing::PrintToString(Log::Lines());
    EXPECT_EQ(holder.Wait(), 0);
    EXPECT_EQ(store->GetInt("score"), c.lands ? 2 : 1);
  }
}

// A program that keeps the store to itself for a while (exclusive locking: no reader gets in) makes
// the start wait; a busy file is not damage, and not a reason to play on memory.
TEST_F(KeyValueStoreTest, AStartWaitsOutAFileHeldExclusively) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  KeyValueStore::Open(path)->SetInt("score", 1500);
  LockHolder holder(path, 3,
                    "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                    "UPDATE prefs SET value = value WHERE key = 'score'");
  ASSERT_TRUE(holder.holding());
  Log::Clear();
  auto store = KeyValueStore::Open(path);
  EXPECT_FALSE(store->IsInMemory()) << ::testing::PrintToString(Log::Lines());
  EXPECT_EQ(store->GetInt("score"), 1500);
  EXPECT_TRUE(MovedAside(dir, "damaged").empty()) << ::testing::PrintToString(dir.Entries());
  EXPECT_EQ(holder.Wait(), 0);
}

// A store left by an older build that was killed while creating it: a hot rollback journal beside
// a half-made file. It is rolled back, not given up on.
TEST_F(KeyValueStoreTest, AHotJournalIsRolledBackInsteadOfLeavingTheStoreUnusable) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  {
    auto store = KeyValueStore::Open(path);
    store->SetInt("score", 900);
  }
  // A rollback-journal writer killed inside its transaction, as the old creation was.
  const int status = InChild([&] {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 2;
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 1;", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, "BEGIN; UPDATE prefs SET value = 1 WHERE key = 'score';", nullptr, nullptr,
                 nullptr);
    for (int i = 0; i < 200; ++i) {
      const std::string sql = "INSERT INTO prefs VALUES ('k" + std::to_string(i) +
                              "', 'string', '" + std::string(2000, 'x') + "')";
      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    ::raise(SIGKILL);  // pages spilled into the file, the journal is hot
    return 0;
  });
  ASSERT_EQ(status, 128 + SIGKILL);
  ASSERT_TRUE(fs::exists(path + "-journal"));
  auto store = KeyValueStore::Open(path);
  EXPECT_FALSE(store->IsInMemory()) << ::testing::PrintToString(Log::Lines());
  EXPECT_EQ(store->GetInt("score"), 900);
  EXPECT_FALSE(store->HasKey("k0"));
}

// ---- Reads from memory ----------------------------------------------------------------------
// The store answers reads from what it kept: the answers are the file's, value for value and type
// for type, and stay so across its own writes and deletes, a second store on the same file, and
// another program writing it.

using Value = KeyValueStore::Written;

// Every typed read of `key` at once, so two stores can be compared read for read. The defaults
// are values no case stores, so a default shows as itself; a float is compared by its bits, which
// tells -0.0 from 0.0 and one NaN from another.
struct Reads {
  bool has;
  int asInt;
  std::uint32_t floatBits;
  std::string asString;
  bool operator==(const Reads&) const = default;
};

Reads ReadAll(const KeyValueStore& store, const std::string& key) {
  return {store.HasKey(key), store.GetInt(key, -7),
          std::bit_cast<std::uint32_t>(store.GetFloat(key, -7.5f)), store.GetString(key, "dflt")};
}

void PrintTo(const Reads& r, std::ostream* os) {
  *os << "{has " << r.has << ", int " << r.asInt << ", float bits " << r.floatBits << ", string "
      << ::testing::PrintToString(r.asString) << "}";
}

void Write(KeyValueStore& store, const std::string& key, const Value& value) {
  if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
  if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
  if (std::holds_alternative<std::monostate>(value)) store.DeleteKey(key);
}

const struct {
  const char* what;
  Value value;
} kValues[] = {
    {"int 0", 0},
    {"int min", INT_MIN},
    {"int max", INT_MAX},
    {"float 0.1", 0.1f},
    {"float -0", -0.0f},
    {"float denormal", std::numeric_limits<float>::denorm_min()},
    {"float max", std::numeric_limits<float>::max()},
    {"float -inf", -std::numeric_limits<float>::infinity()},
    {"float NaN", std::nanf("")},
    {"float negative NaN", -std::nanf("")},
    {"empty string", std::string()},
    {"string of digits", std::string("123")},
    {"string with a NUL", std::string("a\0b", 3)},
    {"long string", std::string(5000, 'x')},
    {"deleted", std::monostate{}},
};

// What the writer reads back at once, what it reads again later, and what a store that only
// ever read the file sees are all the same, for every type and every typed read.
TEST_F(KeyValueStoreTest, ReadsAfterAWriteAreWhatTheFileGivesAFreshStore) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  auto writer = KeyValueStore::Open(path);
  ASSERT_FALSE(writer->IsInMemory());
  for (const auto& c : kValues) {
    SCOPED_TRACE(c.what);
    const std::string key = std::string("k ") + c.what;
    writer->SetString(key, "before");
    EXPECT_EQ(writer->GetString(key), "before");
    Write(*writer, key, c.value);
    const Reads written = ReadAll(*writer, key);
    EXPECT_EQ(ReadAll(*writer, key), written) << "a second read";
    EXPECT_EQ(ReadAll(*KeyValueStore::Open(path), key), written) << "the file";
    EXPECT_EQ(written.has, !std::holds_alternative<std::monostate>(c.value));
    if (const int* i = std::get_if<int>(&c.value)) {
      EXPECT_EQ(written.asInt, *i);
    }
    if (const std::string* t = std::get_if<std::string>(&c.value)) {
      EXPECT_EQ(written.asString, *t);
    }
    if (const float* f = std::get_if<float>(&c.value)) {
      const float read = std::bit_cast<float>(written.floatBits);
      EXPECT_TRUE(std::isnan(*f) ? std::isnan(read)
                                 : written.floatBits == std::bit_cast<std::uint32_t>(*f));
    }
  }
  EXPECT_EQ(writer->failedWrites(), 0);
}

// Reading a setting every frame asks SQLite once; then only a change brings a query back.
TEST_F(KeyValueStoreTest, ARepeatedReadAsksTheFileOnce) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  auto store = KeyValueStore::Open(path);
  store->SetInt("sounds", 1);
  const int before = store->queriedReads();
  for (int frame = 0; frame < 100; ++frame) {
    EXPECT_EQ(store->GetInt("sounds"), 1);
    EXPECT_FALSE(store->HasKey("shadows"));  // a missing key is kept as missing
    KeyValueStore::CheckForOutsideWrites();
  }
  EXPECT_LE(store->queriedReads() - before, 2) << "read from the file again and again";
}

// Rows no write of ours makes, as a hand edit leaves them: there for HasKey, a default for every
// typed read, the first time and from memory after.
TEST_F(KeyValueStoreTest, RowsNoTypedReadAcceptsStayDefaultsWhenKept) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  KeyValueStore::Open(path).reset();
  MakeDatabase(path,
               "INSERT INTO prefs VALUES ('wide', 'int', 1099511627776);"
               "INSERT INTO prefs VALUES ('text int', 'int', '12');"
               "INSERT INTO prefs VALUES ('whole float', 'float', 3);"
               "INSERT INTO prefs VALUES ('blob string', 'string', x'41');");
  auto store = KeyValueStore::Open(path);
  const Reads none{true, -7, std::bit_cast<std::uint32_t>(-7.5f), "dflt"};
  for (const char* key : {"wide", "text int", "whole float", "blob string"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(ReadAll(*store, key), none);
    EXPECT_EQ(ReadAll(*store, key), none) << "from memory";
  }
}

TEST_F(KeyValueStoreTest, ADeleteShowsAtOnceAndAWriteAfterItToo) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  auto store = KeyValueStore::Open(path);
  store->SetInt("score", 1500);
  EXPECT_EQ(store->GetInt("score"), 1500);
  store->DeleteKey("score");
  EXPECT_FALSE(store->HasKey("score"));
  EXPECT_EQ(store->GetInt("score", 4), 4);
  EXPECT_FALSE(KeyValueStore::Open(path)->HasKey("score"));
  store->SetString("score", "back");
  EXPECT_EQ(store->GetString("score"), "back");
  EXPECT_EQ(store->GetInt("score", 4), 4);
}

// Two stores of one process on one file (a tool beside the game): each sees the other's writes
// and deletes at its next read, with no frame between.
TEST_F(KeyValueStoreTest, TwoStoresOnOneFileSeeEachOthersWritesAtOnce) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  auto first = KeyValueStore::Open(path);
  auto second = KeyValueStore::Open(path);
  first->SetInt("score", 1);
  first->SetInt("levelno", 3);
  EXPECT_EQ(second->GetInt("score"), 1);
  EXPECT_EQ(first->GetInt("levelno"), 3);
  second->SetInt("score", 2);
  EXPECT_EQ(first->GetInt("score"), 2);
  second->DeleteKey("levelno");
  EXPECT_FALSE(first->HasKey("levelno"));
  first->SetFloat("tiltsens", 1.5f);
  EXPECT_EQ(second->GetFloat("tiltsens"), 1.5f);
  EXPECT_EQ(first->GetInt("score"), 2) << "its own write kept the other's";
}

// Another program's write (a second instance of the game, a tool) shows within a second of frames.
TEST_F(KeyValueStoreTest, AnotherProgramsWriteShowsWithinASecondOfFrames) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  auto store = KeyValueStore::Open(path);
  Prefs::Use(store.get());
  Engine engine(dir.path());
  Prefs::SetInt("score", 1);
  Prefs::SetString("RewardVideo", "false");
  EXPECT_EQ(Prefs::GetInt("score"), 1);
  EXPECT_EQ(Prefs::GetString("RewardVideo"), "false");
  EXPECT_FALSE(Prefs::HasKey("levelno"));

  const int status = InChild([&] {
    auto other = KeyValueStore::Open(path);
    other->SetInt("score", 2);
    other->DeleteKey("RewardVideo");
    other->SetInt("levelno", 5);
    return other->failedWrites();
  });
  ASSERT_EQ(status, 0);
  const auto aSecondOfFrames = [&engine] {
    for (int frame = 0; frame < 60; ++frame) engine.Frame(1.0f / 60.0f);
  };
  aSecondOfFrames();
  EXPECT_EQ(Prefs::GetInt("score"), 2);
  EXPECT_FALSE(Prefs::HasKey("RewardVideo"));
  EXPECT_EQ(Prefs::GetInt("levelno"), 5);

  // A program that writes the file past the store API altogether.
  MakeDatabase(path, "UPDATE prefs SET value = 9 WHERE key = 'score'");
  aSecondOfFrames();
  EXPECT_EQ(Prefs::GetInt("score"), 9);
}

// ---- Prefs -----------------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, PrefsWorkWithoutSetupOnAnInMemoryStore) {
  Prefs::Use(nullptr);
  EXPECT_TRUE(Prefs::Store().IsInMemory());
  EXPECT_EQ(Prefs::GetInt("score"), 0);
  Prefs::SetInt("score", 500);
  EXPECT_EQ(Prefs::GetInt("score"), 500);
  Prefs::Use(nullptr);  // back to a fresh built-in store
  EXPECT_FALSE(Prefs::HasKey("score"));
}

TEST_F(KeyValueStoreTest, PrefsForwardToTheStoreInUse) {
  auto store = KeyValueStore::InMemory();
  Prefs::Use(store.get());
  EXPECT_EQ(&Prefs::Store(), store.get());
  Prefs::SetInt("score", 300);
  Prefs::SetFloat("tiltsens", 1.5f);
  Prefs::SetString("RewardVideo", "false");
  EXPECT_EQ(store->GetInt("score"), 300);
  EXPECT_EQ(store->GetFloat("tiltsens"), 1.5f);
  EXPECT_EQ(store->GetString("RewardVideo"), "false");
  EXPECT_EQ(Prefs::GetInt("score"), 300);
  EXPECT_EQ(Prefs::GetInt("missing", 4), 4);
  EXPECT_EQ(Prefs::GetFloat("tiltsens"), 1.5f);
  EXPECT_EQ(Prefs::GetFloat("missing", 2.0f), 2.0f);
  EXPECT_EQ(Prefs::GetString("RewardVideo"), "false");
  EXPECT_EQ(Prefs::GetString("missing", "d"), "d");
  EXPECT_TRUE(Prefs::HasKey("score"));
  Prefs::DeleteKey("score");
  EXPECT_FALSE(store->HasKey("score"));
  Prefs::Use(nullptr);
  EXPECT_NE(&Prefs::Store(), store.get());
}

}  // namespace
}  // namespace ts
