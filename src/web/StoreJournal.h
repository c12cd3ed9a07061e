// The store's changes not yet in the browser's storage, kept where a write is durable at once.
// The page keeps the store's folder in IndexedDB, which takes a copy of the files only a moment
// after a write; the page's local storage, though, keeps a text the moment it is set. So every
// change is also written there, as this journal's text, before the write returns; once a copy of
// the folder has reached IndexedDB, the changes it holds are dropped from the journal.
//
// Changes are numbered. The number of the last change in a copy sent to IndexedDB travels with
// it, so at the next start the journal replays exactly the changes that copy may lack, in order.
// The journal holds at most one change per key, its latest: replaying it can never bring back an
// older value. Text that is not a journal of ours, or is damaged, is never applied: the caller
// sets it aside and logs why.
#pragma once

#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace ts {

class StoreJournal {
 public:
  struct Change {
    long long number = 0;
    std::string key;
    KeyValueStore::Written value;
  };
  struct Resumed {
    int applied = 0;      // changes replayed onto the store
    std::string problem;  // why the text was not a journal of ours; "" when it was (or was empty)
  };

  // Takes the journal's text as the page kept it ("" for none) and the number of the last change
  // the browser's storage holds (`synced`), and replays onto `store` every change newer than
  // that. Numbering goes on after the highest number seen.
  Resumed Resume(const std::string& text, long long synced, KeyValueStore& store);
  // Records a change the store took and returns the journal's text to keep. A change that cannot
  // be written as text (a string that is not UTF-8) is left out, and so is any older change of
  // its key, which it replaced; `recorded` says which.
  std::string Add(const std::string& key, const KeyValueStore::Written& value, bool& recorded);
  // Forgets the changes numbered up to `number`, which reached the browser's storage, and returns
  // the text to keep ("" once nothing is left).
  std::string DropThrough(long long number);

  // The journal's text to keep: "" when it holds no change.
  std::string Text() const;
  // The number of the latest change (0 before the first).
  long long last() const { return last_; }
  const std::vector<Change>& changes() const { return changes_; }

 private:
  std::vector<Change> changes_;
  long long last_ = 0;
};

}  // namespace ts
