// The persistent key-value store: the game's only save data. Keys are
// case-sensitive strings; a value is a 32-bit int, a 32-bit float or a string, and remembers its
// type. Every write is durable when the call returns: each Set is its own SQLite transaction in
// WAL mode with synchronous=FULL, so a process killed right after a Set keeps the value. The
// engine calls Checkpoint() after every frame, so the write-ahead log holds at most the writes of
// one frame: a damaged or cut -wal (logged on open) costs no more than those.
//
// A new store is made whole under a temporary name and renamed into place, so a kill at any moment
// of its creation leaves no file or a complete one. Opening holds a lock on the folder while it
// judges and creates files, so two instances starting together share one store; a file that is
// busy is waited for, never judged damaged. Calls that find the file locked by another process
// retry for a few seconds, then fail with a log line saying so.
//
// Reads are served from memory: the store keeps every value it has read or written (and every key
// it found missing), so a setting read each frame costs a hash lookup, not a query. It stays exact
// on its own: a write or delete updates it only once SQLite took it, and a failed one forgets
// everything kept, so the next reads ask the file again. Another connection to the file (a second
// store object, another process) is noticed through SQLite's data version: a store looks once
// after any write by a store of this process, and once after each CheckForOutsideWrites(), which
// the engine calls every 60 frames, so another program's write shows within about a second.
//
// A store that cannot be written (a read-only file or folder, a full disk) is copied into memory:
// the saved progress shows and the game plays on, but nothing of the run is kept; this is logged
// once.
//
// A store file that is damaged or not ours is moved aside (never deleted, never overwritten) and
// the game starts with an empty store at the original path; if no file can be made at all the
// store lives in memory for this run. Open never throws and never crashes; every problem is one
// line in the engine log.
//
// "Ours" means: a SQLite database whose header application_id is kApplicationId, whose
// user_version is kSchemaVersion, whose "prefs" table has the columns key, type, value, and which
// passes PRAGMA quick_check. A zero-length file with no -wal/-shm/-journal beside it, or a SQLite
// database with no schema objects and application_id 0, holds nothing and is taken over as a new
// store. Anything else is moved aside with its -wal/-shm/-journal, under
// "<path>.damaged-<stamp>" (not SQLite, corrupt) or "<path>.foreign-<stamp>" (someone else's).
// A file we cannot even read (permissions, I/O error) is left where it is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace ts {

class KeyValueStore {
 public:
  // "TRKS" in the SQLite header (PRAGMA application_id): the mark that a file is a Trackside store.
  static constexpr std::int32_t kApplicationId = 0x54524B53;
  // PRAGMA user_version of the layout this code reads and writes.
  static constexpr std::int32_t kSchemaVersion = 1;
  // The path() of a store that lives in memory.
  static constexpr const char* kMemoryPath = ":memory:";

  // Opens or creates the store file (and its folder); ":memory:" gives an in-memory store. Never
  // returns null and never throws: a bad file is moved aside, an unusable location falls back to
  // memory, and both are logged.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path);
  // A fresh, empty store that lives as long as the object (unit tests, --store :memory:).
  static std::unique_ptr<KeyValueStore> InMemory();
  // $XDG_DATA_HOME/trackside/prefs.db when XDG_DATA_HOME is an absolute path, else
  // $HOME/.local/share/trackside/prefs.db. Only computes the path; Open creates the folder.
  static std::string DefaultPath();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Reads return the caller's default when the key is missing, holds another type, or cannot be
  // read (the failure is logged).
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

  // Writes replace value and type at once and are on disk when they return. A write that fails
  // (disk full, file gone read-only) leaves the stored value as it was and is logged.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  // What a key holds after a write: its int, float or string, or nothing once deleted.
  using Written = std::variant<std::monostate, int, float, std::string>;
  using ChangeHook = std::function<void(const std::string& key, const Written& value)>;
  // Called after every write and delete the store took (a failed one changed nothing and is not
  // reported). The browser build keeps each change somewhere durable at once with it, because its
  // own copy of the file reaches the browser's storage a moment later.
  void OnChange(ChangeHook hook);

  // True when the key holds a value of any type.
  bool HasKey(const std::string& key) const;
  // Only tools and play scripts delete; the game never does. Deleting a missing key does nothing.
  void DeleteKey(const std::string& key);

  // The file in use, or ":memory:" (also after a fall-back to memory).
  const std::string& path() const;
  bool IsInMemory() const;
  // Writes and deletes that failed since the store was opened (each one was logged).
  int failedWrites() const;
  // Reads that had to ask SQLite since the store was opened; every other read was answered from
  // what the store kept.
  int queriedReads() const;
  // Ends a burst of writes: copies the write-ahead log into the main file and empties it, so a
  // damaged log can cost nothing written before now. Does nothing when nothing was written, and
  // never waits for another process (a busy file is tried again after the next writes).
  void Checkpoint();
  // Makes every store ask SQLite, before its next read, whether another connection changed the
  // file since it last looked, and forget what it kept if so.
  static void CheckForOutsideWrites();

 private:
  // What a key held when last read or written. A row no typed read accepts (a hand-edited file:
  // an "int" holding text, an int beyond 32 bits) is there for HasKey and a default for the rest.
  struct Unusable {};
  using Held = std::variant<std::monostate, int, float, std::string, Unusable>;

  KeyValueStore(sqlite3* db, std::string path);
  // Takes an open in-memory connection (or null, for a store that can do nothing but log), makes
  // sure the schema exists and prepares the statements. Always returns a store.
  static std::unique_ptr<KeyValueStore> InMemoryFrom(sqlite3* db);
  static std::unique_ptr<KeyValueStore> OpenFile(const std::string& path);
  // The store's contents, copied into memory, for a file that cannot be written (`error`): a
  // read-only file or folder, or a full disk.
  static std::unique_ptr<KeyValueStore> ReadOnlyCopy(const std::string& path,
                                                     const std::string& error);
  // Sets the connection up (pragmas, schema in memory, statements); "" or what went wrong.
  std::string Prepare();
  // The log text for a failed step.
  std::string WhyFailed(int rc) const;

  // Tells the change hook, if any.
  void Changed(const std::string& key, const Written& value) const;
  // Runs the upsert for one key; `bind` binds the value to parameter 3 and returns a SQLite code.
  // True when the value was written.
  template <typename Bind>
  bool Write(const std::string& key, const char* type, Bind bind);
  // Steps the lookup of `key`: SQLITE_ROW with the statement on its row, SQLITE_DONE when the key
  // is missing, or the failure (logged).
  int Find(const std::string& key) const;
  // What `key` holds: kept, or read from the file and kept. Null when the read failed (logged);
  // a failed read is not kept, so the next one asks again.
  const Held* Lookup(const std::string& key) const;
  // The row the lookup statement stands on, as the typed reads take it.
  Held RowValue() const;
  // Forgets what was kept when another connection changed the file since the last look.
  void ForgetOutsideWrites() const;
  // SQLite's count of changes made to the file by other connections, or -1 when it cannot tell.
  long long FileVersion() const;
  // Keeps what a write or delete put in the file, and tells the stores of this process to look.
  void Took(const std::string& key, Held value);
  // After a write or delete that failed: nothing kept is trusted any more.
  void Distrust();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* dataVersion_ = nullptr;
  std::string path_;
  int failedWrites_ = 0;
  bool unsaved_ = false;  // written since the last checkpoint
  bool checkpointFailed_ = false;
  ChangeHook onChange_;
  mutable std::unordered_map<std::string, Held> kept_;
  mutable int queriedReads_ = 0;
  // The round of CheckForOutsideWrites (or of writes in this process) last looked at, and the
  // file's data version then (-1: not known).
  mutable std::uint64_t lookedAt_ = 0;
  mutable long long fileVersion_ = -1;
};

}  // namespace ts
