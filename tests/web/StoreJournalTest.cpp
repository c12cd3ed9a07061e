// The browser's journal of store writes: what it keeps, what it replays at the next start, and
// text that is not a journal of ours, which it never applies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "web/StoreJournal.h"

namespace ts {
namespace {

// A journal's text with `changes` (a JSON array's inside) under our mark and version, as the
// journal writes it (its names in order).
std::string JournalWith(const std::string& changes) {
  // The text has to match the journal's own byte for byte, since tests compare it with what Add
  // and DropThrough return. `changes` goes in unparsed, so a caller can pass damaged entries too;
  // [3,"c","int",3] becomes the single element of the "changes" array.
  return R"({"changes":[)" + changes + R"(],"journal":"trackside-store","version":1})";
}

// Records a change the way the store's hook does.
std::string Add(StoreJournal& journal, const std::string& key,
                const KeyValueStore::Written& value) {
  bool recorded = false;
  std::string text = journal.Add(key, value, recorded);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so cannot
  // be used in a function that returns a string. A change that must be refused has to call
  // journal.Add directly.
  EXPECT_TRUE(recorded) << key;
  return text;
}

TEST(StoreJournalTest, EveryKindOfChangeComesBackExactly) {
  const float inf = std::numeric_limits<float>::infinity();
  StoreJournal journal;
  Add(journal, "score", 2147483647);
  // The lowest 32-bit int is written as a subtraction because 2147483648 does not fit an int, so
  // negating that literal would give a wider type.
  Add(journal, "low", -2147483647 - 1);
  Add(journal, "tiltsens", 0.1f);
  // JSON has no number for NaN or the infinities, so these three floats check that the journal
  // carries them in some other form.
  Add(journal, "nan", std::nanf(""));
  Add(journal, "up", inf);
  Add(journal, "down", -inf);
  Add(journal, "", std::string("empty key"));
  // Quotes, a backslash and line breaks need escaping in JSON, in the key as well as in the value;
  // \xc3\xa9 is one two-byte UTF-8 character.
  Add(journal, "odd \"key\"\n", std::string("caf\xc3\xa9 \\ \"quoted\"\n"));
  // std::monostate records a deletion. Add returns the text of the whole journal, and as the nine
  // keys differ, this last text holds all nine changes.
  const std::string text = Add(journal, "gone", std::monostate{});

  auto store = KeyValueStore::InMemory();
  // The key must exist beforehand, or the HasKey check below would pass even if the deletion were
  // not replayed.
  store->SetInt("gone", 5);
  StoreJournal resumed;
  const auto result = resumed.Resume(text, 0, *store);
  EXPECT_EQ(result.problem, "");
  EXPECT_EQ(result.applied, 9);
  EXPECT_EQ(store->GetInt("score"), 2147483647);
  EXPECT_EQ(store->GetInt("low"), -2147483647 - 1);
  EXPECT_EQ(store->GetFloat("tiltsens"), 0.1f);
  // NaN compares unequal even to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
  EXPECT_EQ(store->GetFloat("up"), inf);
  EXPECT_EQ(store->GetFloat("down"), -inf);
  EXPECT_EQ(store->GetString(""), "empty key");
  EXPECT_EQ(store->GetString("odd \"key\"\n"), "caf\xc3\xa9 \\ \"quoted\"\n");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(resumed.last(), 9);
}

TEST(StoreJournalTest, OnlyChangesNewerThanTheBrowsersCopyAreReplayed) {
  StoreJournal journal;
  Add(journal, "a", 1);
  Add(journal, "b", 2);
  const std::string text = Add(journal, "c", 3);
  auto store = KeyValueStore::InMemory();
  StoreJournal resumed;
  // The 2 says that the store's copy already holds changes 1 and 2, so just number 3 is applied.
  EXPECT_EQ(resumed.Resume(text, 2, *store).applied, 1);
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->GetInt("c"), 3);
  // ASSERT stops the test here if the list is empty, before changes()[0] would read past its end.
  ASSERT_EQ(resumed.changes().size(), 1u) << "only what the copy may lack is kept";
  EXPECT_EQ(resumed.changes()[0].key, "c");
}

TEST(StoreJournalTest, OnlyTheLatestChangeOfAKeyIsKept) {
  StoreJournal journal;
  Add(journal, "score", 1);
  Add(journal, "music", 1);
  const std::string text = Add(journal, "score", 2);
  ASSERT_EQ(journal.changes().size(), 2u);
  EXPECT_EQ(journal.changes()[0].key, "music");
  // The second write of "score" drops change 1 and goes to the end under a new number, leaving 2
  // and 3. The numbers in the list thus keep rising, which Resume demands of the text it reads.
  EXPECT_EQ(journal.changes()[1].number, 3);
  auto store = KeyValueStore::InMemory();
  StoreJournal().Resume(text, 0, *store);
  EXPECT_EQ(store->GetInt("score"), 2);
}

TEST(StoreJournalTest, ChangesThatReachedTheBrowsersStorageAreDropped) {
  StoreJournal journal;
  Add(journal, "a", 1);
  Add(journal, "b", 2);
  Add(journal, "c", 3);
  // The bound is inclusive: 1 and 2 go, 3 stays, and the text of what remains is returned for
  // storing.
  const std::string rest = journal.DropThrough(2);
  ASSERT_EQ(journal.changes().size(), 1u);
  EXPECT_EQ(journal.changes()[0].key, "c");
  EXPECT_EQ(rest, JournalWith(R"([3,"c","int",3])"));
  // Resume takes the empty text as no journal, so this result can be read back without a problem.
  EXPECT_EQ(journal.DropThrough(3), "") << "an empty journal keeps no text";
  EXPECT_EQ(journal.last(), 3) << "numbering goes on";
}

TEST(StoreJournalTest, NumberingGoesOnAfterTheHighestNumberSeen) {
  const std::string text = JournalWith(R"([4,"a","int",1],[5,"b","int",2])");
  // `last` is the larger of `synced` and the highest number in the text, here 5. With 9 synced
  // nothing is replayed, yet the next change must be 10: numbered 6, it would count as already
  // stored at a later Resume with 9.
  const struct {
    long long synced;
    long long last;
  } cases[] = {{0, 5}, {3, 5}, {9, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.synced);
    auto store = KeyValueStore::InMemory();
    StoreJournal journal;
    journal.Resume(text, c.synced, *store);
    EXPECT_EQ(journal.last(), c.last);
    Add(journal, "next", 1);
    EXPECT_EQ(journal.changes().back().number, c.last + 1);
  }
}

TEST(StoreJournalTest, NoTextIsNoJournal) {
  auto store = KeyValueStore::InMemory();
  StoreJournal journal;
  const auto result = journal.Resume("", 7, *store);
  EXPECT_EQ(result.problem, "");
  EXPECT_EQ(result.applied, 0);
  EXPECT_EQ(journal.last(), 7);
}

// Damaged or foreign text is not applied at all, not even its good changes before the bad one.
TEST(StoreJournalTest, DamagedOrForeignTextIsNeverApplied) {
  // The number in "change N is damaged" is the position in the list, counted from 1, and not the
  // change's own number: in "numbers going back" the second entry is numbered 1 but reported as
  // change 2. 2147483648 is one more than an int holds, and 18446744073709551615 is 2^64 - 1, too
  // large for a signed 64-bit number.
  const struct {
    const char* what;
    std::string text;
    std::string problem;
  } cases[] = {
      {"not JSON", "{\"journal\":", "not JSON"},
      {"script", "alert(1)", "not JSON"},
      {"another program's", R"({"journal":"other","version":1,"changes":[]})",
       "not a journal of Trackside's store"},
      {"a bare list", R"([[1,"a","int",1]])", "not a journal of Trackside's store"},
      {"another version", R"({"journal":"trackside-store","version":2,"changes":[]})",
       "a journal of another version"},
      {"no changes", R"({"journal":"trackside-store","version":1})", "no list of changes"},
      {"int too large", JournalWith(R"([1,"a","int",1],[2,"b","int",2147483648])"),
       "change 2 is damaged"},
      {"int as a fraction", JournalWith(R"([1,"a","int",1.5])"), "change 1 is damaged"},
      {"float as a word", JournalWith(R"([1,"a","float","many"])"), "change 1 is damaged"},
      {"string as a number", JournalWith(R"([1,"a","string",3])"), "change 1 is damaged"},
      {"unknown type", JournalWith(R"([1,"a","code","x"])"), "change 1 is damaged"},
      {"delete with a value", JournalWith(R"([1,"a","delete",1])"), "change 1 is damaged"},
      {"no value", JournalWith(R"([1,"a","int"])"), "change 1 is damaged"},
      {"key not a string", JournalWith(R"([1,7,"int",1])"), "change 1 is damaged"},
      {"number zero", JournalWith(R"([0,"a","int",1])"), "change 1 is damaged"},
      {"number negative", JournalWith(R"([-1,"a","int",1])"), "change 1 is damaged"},
      {"number past 64 bits", JournalWith(R"([18446744073709551615,"a","int",1])"),
       "change 1 is damaged"},
      {"numbers going back", JournalWith(R"([2,"a","int",1],[1,"b","int",1])"),
       "change 2 is damaged"},
      {"an object as a change", JournalWith(R"({"key":"a"})"), "change 1 is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = KeyValueStore::InMemory();
    // The cases that name "a" would set it to another value or delete it, so a surviving 42 shows
    // that nothing was applied, even where a good change to "a" precedes the damaged one.
    store->SetInt("a", 42);
    StoreJournal journal;
    const auto result = journal.Resume(c.text, 0, *store);
    EXPECT_EQ(result.problem, c.problem);
    EXPECT_EQ(result.applied, 0);
    EXPECT_EQ(store->GetInt("a"), 42);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(journal.changes().empty());
  }
}

// JSON carries UTF-8 only: a string that is not is left out, together with the older change of
// its key, which would otherwise bring back a value the store no longer holds.
TEST(StoreJournalTest, AStringThatIsNotUtf8IsLeftOutWithTheChangeItReplaced) {
  StoreJournal journal;
  Add(journal, "name", std::string("old"));
  Add(journal, "score", 5);
  // Starts as true so that the false checked below can only come from Add.
  bool recorded = true;
  // The byte 0xff never occurs in UTF-8. The space after it is needed: `b` is a hex digit and
  // would otherwise be read as part of the escape.
  const std::string text = journal.Add("name", std::string("bad \xff byte"), recorded);
  EXPECT_FALSE(recorded);
  EXPECT_EQ(text, JournalWith(R"([2,"score","int",5])"));
  // The refused change still uses up number 3, although the highest number left in the text is 2.
  EXPECT_EQ(journal.last(), 3);
}

}  // namespace
}  // namespace ts
