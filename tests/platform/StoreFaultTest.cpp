// The store under injected I/O faults: writes, syncs and opens that fail at chosen points. A failed
// write is reported and counted, and nothing written before it is lost.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FaultVfs.h"
#include "StoreTestFiles.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

struct Fault {
  const char* what;
  FaultVfs::Op op;
  int nth;
  bool sticky;  // the disk stays bad from then on
};

class StoreFaultTest : public EngineFixture {
 protected:
  void SetUp() override { FaultVfs::Install(); }
  void TearDown() override {
    FaultVfs::Uninstall();
    Log::SetEcho(true);
  }

  // Five values: three already copied into the main file, two still in the write-ahead log.
  static void WriteEarlierValues(KeyValueStore& store) {
    for (int i = 0; i < 5; ++i) {
      store.SetInt("k" + std::to_string(i), 100 + i);
      if (i == 2) store.Checkpoint();
    }
    ASSERT_EQ(store.failedWrites(), 0);
  }

  // A store at `path` with the earlier values, and the fault armed for what comes next.
  static std::unique_ptr<KeyValueStore> ArmedStore(const std::string& path, const Fault& f) {
    auto store = KeyValueStore::Open(path);
    WriteEarlierValues(*store);
    Log::Clear();
    FaultVfs::Arm(f.op, f.nth, FaultVfs::Action::Fail, f.sticky);
    return store;
  }

  // Reopens the file with no faults: the earlier values are all there and the file is still ours.
  static void ExpectEarlierValuesKept(const TempData& dir, const std::string& path) {
    FaultVfs::Disarm();
    Log::Clear();
    auto store = KeyValueStore::Open(path);
    EXPECT_FALSE(store->IsInMemory()) << ::testing::PrintToString(Log::Lines());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(store->GetInt("k" + std::to_string(i)), 100 + i) << i;
    for (const std::string& name : dir.Entries()) {
      EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    }
  }
};

TEST_F(StoreFaultTest, AFailedWriteIsReportedAndKeepsEverythingBeforeIt) {
  const Fault faults[] = {
      {"the first write", FaultVfs::Op::Write, 1, false},
      {"the second write", FaultVfs::Op::Write, 2, false},
      {"every write", FaultVfs::Op::Write, 1, true},
      {"the sync", FaultVfs::Op::Sync, 1, false},
      {"every sync", FaultVfs::Op::Sync, 1, true},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    TempData dir{"store"};
    const std::string path = dir.File("prefs.db");
    {
      auto store = ArmedStore(path, f);
      store->SetInt("k0", -1);
      ASSERT_GT(FaultVfs::Failed(), 0) << "the fault never struck";
      FaultVfs::Disarm();
      EXPECT_EQ(store->failedWrites(), 1);
      EXPECT_NE(LogLineWith({"could not write \"k0\"", path}), "")
          << ::testing::PrintToString(Log::Lines());
      // The store works on once the disk does.
      store->SetInt("after", 1);
      EXPECT_EQ(store->GetInt("after"), 1);
      for (int i = 1; i < 5; ++i) EXPECT_EQ(store->GetInt("k" + std::to_string(i)), 100 + i);
    }
    ExpectEarlierValuesKept(dir, path);
  }
}

// The store answers reads from memory; after a write or delete the disk refused, it answers what
// the file holds: the old value, read a moment before, and the same as a fresh store reads.
TEST_F(StoreFaultTest, AfterAFailedWriteTheStoreStillReadsTheOldValue) {
  const Fault faults[] = {
      {"the first write", FaultVfs::Op::Write, 1, false},
      {"every write", FaultVfs::Op::Write, 1, true},
      {"the sync", FaultVfs::Op::Sync, 1, false},
  };
  const struct {
    const char* what;
    void (*change)(KeyValueStore&);
  } changes[] = {
      {"an int over an int", [](KeyValueStore& s) { s.SetInt("k0", -1); }},
      {"a string over an int", [](KeyValueStore& s) { s.SetString("k0", "minus one"); }},
      {"a delete", [](KeyValueStore& s) { s.DeleteKey("k0"); }},
  };
  for (const Fault& f : faults) {
    for (const auto& c : changes) {
      SCOPED_TRACE(std::string(f.what) + " fails " + c.what);
      TempData dir{"store"};
      const std::string path = dir.File("prefs.db");
      auto store = ArmedStore(path, f);
      EXPECT_EQ(store->GetInt("k0"), 100);
      c.change(*store);
      ASSERT_EQ(store->failedWrites(), 1);
      FaultVfs::Disarm();
      EXPECT_TRUE(store->HasKey("k0"));
      EXPECT_EQ(store->GetInt("k0"), 100);
      EXPECT_EQ(store->GetString("k0", "none"), "none");
      EXPECT_EQ(KeyValueStore::Open(path)->GetInt("k0"), 100);
    }
  }
}

// A write the disk refused changed nothing, so the change hook does not hear of it.
TEST_F(StoreFaultTest, AFailedWriteIsNotReportedAsAChange) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  auto store = ArmedStore(path, {"every write", FaultVfs::Op::Write, 1, true});
  int changes = 0;
  store->OnChange([&changes](const std::string&, const KeyValueStore::Written&) { ++changes; });
  store->SetInt("k0", -1);
  store->DeleteKey("k1");
  ASSERT_EQ(store->failedWrites(), 2);
  EXPECT_EQ(changes, 0);
  FaultVfs::Disarm();
  store->SetInt("k0", -1);
  EXPECT_EQ(changes, 1);
}

// A failed write of the log into the main file costs nothing: the values stay in the log.
TEST_F(StoreFaultTest, AFailedCheckpointIsReportedOnceAndLosesNothing) {
  const Fault faults[] = {
      {"a write of the main file", FaultVfs::Op::Write, 1, true},
      {"a sync", FaultVfs::Op::Sync, 1, true},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    TempData dir{"store"};
    const std::string path = dir.File("prefs.db");
    {
      auto store = ArmedStore(path, f);
      store->Checkpoint();
      store->Checkpoint();
      ASSERT_GT(FaultVfs::Failed(), 0) << "the fault never struck";
      FaultVfs::Disarm();
      EXPECT_EQ(LogLinesContaining("could not copy the write-ahead log"), 1)
          << ::testing::PrintToString(Log::Lines());
      EXPECT_EQ(store->failedWrites(), 0);
    }
    ExpectEarlierValuesKept(dir, path);
  }
}

// Opens that fail anywhere in start-up (the look at the file, the file itself, its -wal, its -shm)
// never count as damage: the store is never moved aside, and a start that gave up says so.
TEST_F(StoreFaultTest, AFailedOpenIsNeverTakenForDamage) {
  int struck = 0;
  for (int nth = 1; nth < 50; ++nth) {
    SCOPED_TRACE("open number " + std::to_string(nth) + " fails");
    TempData dir{"store"};
    const std::string path = dir.File("prefs.db");
    WriteEarlierValues(*KeyValueStore::Open(path));
    Log::Clear();
    FaultVfs::Arm(FaultVfs::Op::Open, nth, FaultVfs::Action::Fail);
    {
      auto store = KeyValueStore::Open(path);
      if (FaultVfs::Failed() == 0) break;  // past the last open of a start
      ++struck;
      if (store->IsInMemory()) {
        EXPECT_NE(LogLineWith({path}), "") << "fell back to memory without a word";
      } else {
        EXPECT_EQ(store->GetInt("k4"), 104);
      }
      store->SetInt("k0", 100);  // the same value: whichever store it reached, nothing changes
    }
    ExpectEarlierValuesKept(dir, path);
  }
  EXPECT_GE(struck, 3);
}

// The usual state between runs: a whole file, no -wal, no -shm. On a full disk SQLite cannot even
// grow the -shm it needs to read that file in WAL mode, so the start must read the file alone.
TEST_F(StoreFaultTest, AFullDiskAtStartShowsTheSavedProgressAndSaysOnceItIsNotKept) {
  TempData dir{"store"};
  const std::string path = dir.File("prefs.db");
  WriteEarlierValues(*KeyValueStore::Open(path));
  const std::string bytes = ReadBytes(path);
  Log::Clear();
  FaultVfs::FillDisk(true);
  {
    auto store = KeyValueStore::Open(path);
    EXPECT_TRUE(store->IsInMemory());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(store->GetInt("k" + std::to_string(i)), 100 + i) << i;
    EXPECT_EQ(LogLinesContaining("store:"), 1) << ::testing::PrintToString(Log::Lines());
    EXPECT_NE(LogLineWith({path, "cannot be written", "nothing of this run will be kept"}), "")
        << ::testing::PrintToString(Log::Lines());
    store->SetInt("k0", 500);  // the run plays on in memory
    EXPECT_EQ(store->GetInt("k0"), 500);
    EXPECT_EQ(store->failedWrites(), 0);
  }
  FaultVfs::FillDisk(false);
  EXPECT_EQ(ReadBytes(path), bytes) << "the file is untouched";
  ExpectEarlierValuesKept(dir, path);
}

}  // namespace
}  // namespace ts
