// Makes every store write durable before it returns, in the page: the store's folder reaches the
// browser's storage (IndexedDB) only a moment after a write, so each change also goes at once to
// a journal in the page's local storage, which the browser keeps synchronously (StoreJournal).
// At start the journal's changes that the folder's copy may lack are replayed onto the store;
// once a copy of the folder has landed in IndexedDB, the changes it holds leave the journal.
// Text in the journal that is not ours is set aside under its own name and logged, never applied.
#pragma once

#include "platform/store/KeyValueStore.h"
#include "web/StoreJournal.h"

namespace ts {

class PageJournal {
 public:
  // The file beside the store that names the last change each copy of the folder holds.
  static constexpr const char* kSyncedPath = "/store/synced-change";

  // Replays what the last visit's journal holds that the store lacks, then journals every change
  // `store` takes from now on. The store must outlive the journal's use.
  void Attach(KeyValueStore& store);
  // Before the folder is copied to the browser's storage: writes beside the store the number of
  // the latest change and returns it, or -1 when nothing changed since the last copy that landed.
  double MarkForCopy();
  // The copy marked with `number` landed in the browser's storage.
  void CopyLanded(double number);

 private:
  void Record(const std::string& key, const KeyValueStore::Written& value);
  void Keep(const std::string& text);

  StoreJournal journal_;
  bool attached_ = false;
  long long landed_ = -1;  // none yet this visit: the first copy goes whatever it holds
  bool keepRefused_ = false;
  bool leftOutTold_ = false;
};

}  // namespace ts
