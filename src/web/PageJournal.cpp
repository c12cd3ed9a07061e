#include "web/PageJournal.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace ts {

namespace {

// The journal's text in the page's local storage; null when there is none or the page may not
// read it.
EM_JS(char*, ts_web_journal_text, (), {
  try {
    const text = localStorage.getItem("trackside-store-journal");
    return text ? allocateUTF8(text) : 0;
  } catch (e) {
    return 0;
  }
});

// Keeps `text` as the journal ("" removes it); 0 when the page's storage refused it (full, or
// taken away).
EM_JS(int, ts_web_journal_keep, (const char* text), {
  try {
    const kept = UTF8ToString(text);
    if (kept) {
      localStorage.setItem("trackside-store-journal", kept);
    } else {
      localStorage.removeItem("trackside-store-journal");
    }
    return 1;
  } catch (e) {
    return 0;
  }
});

// Moves the journal's text aside, unread, where the next start does not look.
EM_JS(void, ts_web_journal_set_aside, (), {
  try {
    const text = localStorage.getItem("trackside-store-journal");
    localStorage.setItem("trackside-store-journal.damaged", text);
    localStorage.removeItem("trackside-store-journal");
  } catch (e) {
  }
});

// The number of the last change the folder's copy holds; 0 when it names none. Read with the C
// library's files, as the rest of the page's program is: C++'s file streams would bring their
// locales and wide characters into the download for this one number.
long long SyncedChange() {
  std::FILE* file = std::fopen(PageJournal::kSyncedPath, "r");
  if (file == nullptr) return 0;
  char text[32] = {};
  const bool read = std::fgets(text, sizeof text, file) != nullptr;
  std::fclose(file);
  char* end = nullptr;
  const long long number = read ? std::strtoll(text, &end, 10) : 0;
  return end != text && number > 0 ? number : 0;
}

// Writes `number` as the folder's newest change.
void WriteSyncedChange(long long number) {
  std::FILE* file = std::fopen(PageJournal::kSyncedPath, "w");
  if (file == nullptr) return;
  std::fprintf(file, "%lld", number);
  std::fclose(file);
}

}  // namespace

void PageJournal::Attach(KeyValueStore& store) {
  char* text = ts_web_journal_text();
  const std::string kept = text != nullptr ? text : "";
  std::free(text);
  const StoreJournal::Resumed resumed = journal_.Resume(kept, SyncedChange(), store);
  if (!resumed.problem.empty()) {
    ts_web_journal_set_aside();
    Log::Write("Store: the page's journal of writes is " + resumed.problem +
               "; set aside as \"trackside-store-journal.damaged\" and not applied");
  }
  if (resumed.applied > 0) {
    Log::Write("Store: " + std::to_string(resumed.applied) +
               " change(s) the browser's storage had not caught up with came back from the "
               "page's journal");
  }
  Keep(journal_.Text());
  store.OnChange(
      [this](const std::string& key, const KeyValueStore::Written& value) { Record(key, value); });
  attached_ = true;
}

double PageJournal::MarkForCopy() {
  if (!attached_ || journal_.last() == landed_) return -1;
  WriteSyncedChange(journal_.last());
  return static_cast<double>(journal_.last());
}

void PageJournal::CopyLanded(double number) {
  const auto landed = static_cast<long long>(number);
  landed_ = std::max(landed_, landed);
  Keep(journal_.DropThrough(landed));
}

void PageJournal::Record(const std::string& key, const KeyValueStore::Written& value) {
  bool recorded = false;
  Keep(journal_.Add(key, value, recorded));
  if (recorded || leftOutTold_) return;
  leftOutTold_ = true;
  Log::Write(
      "Store: a string that is not UTF-8 cannot go into the page's journal of writes; it "
      "reaches the browser's storage within a second");
}

void PageJournal::Keep(const std::string& text) {
  if (ts_web_journal_keep(text.c_str()) != 0) {
    keepRefused_ = false;
    return;
  }
  if (keepRefused_) return;
  keepRefused_ = true;  // told once until it works again
  Log::Write(
      "Store: the page's local storage refused the journal of writes; a write reaches the "
      "browser's storage within a second");
}

}  // namespace ts
