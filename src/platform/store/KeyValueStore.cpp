#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"

namespace ts {

namespace {

namespace fs = std::filesystem;

// The files SQLite may keep next to a database. They belong to it: a -wal or -journal left beside
// a new database would be replayed into it, so they always move together with the main file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    // No declared type: no affinity, so SQLite keeps the value exactly as bound (a string "123"
    // stays a string).
    " value"
    ") WITHOUT ROWID";

constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kString = "string";

void Say(const std::string& line) {
  Log::Write("store: " + line);
}

// A key in quotes for a log line, control characters escaped so the line stays one line.
std::string Quote(const std::string& key) {
  std::string quoted = "\"";
  for (const char c : key) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Makes renames and newly created files in `dir` survive a power cut, not only a crash.
void SyncDir(const fs::path& dir) {
  const std::string name = dir.empty() ? std::string(".") : dir.string();
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Renames without ever replacing an existing file. Returns 0 or an errno value.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE  // Linux's C library; the WebAssembly one has no renameat2
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // The file system cannot do RENAME_NOREPLACE: a hard link fails atomically when `to` exists.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // No hard links either (FAT and friends): check, then rename. Racy only against ourselves.
  if (Exists(to)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// How long a call waits for another process that holds the file (a second instance, a tool)
// before it gives up and says so. The game is single-threaded: this is a stall, kept short.
constexpr auto kPatience = std::chrono::seconds(5);
constexpr int kBusyTimeoutMs = 1000;

bool Busy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void Nap() {
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Steps a statement, starting it again while another process holds the file. SQLite's own busy
// wait does not cover every case (a snapshot gone stale, a recovery running elsewhere).
int StepPatiently(sqlite3_stmt* stmt) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  int rc = sqlite3_step(stmt);
  while (Busy(rc) && std::chrono::steady_clock::now() < giveUp) {
    sqlite3_reset(stmt);  // keeps the bindings
    Nap();
    rc = sqlite3_step(stmt);
  }
  return rc;
}

// Holds an exclusive lock on the store's folder while a process judges, moves and creates store
// files, so two instances starting together never take each other's half-made or live file for
// damage. Where the file system has no locks, creation stays safe on its own (see CreateStore).
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    fd_ = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUp) {
        ::close(fd_);
        fd_ = -1;
      } else {
        Nap();
      }
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

void RemoveWithCompanions(const std::string& path) {
  ::unlink(path.c_str());
  for (const char* c : kCompanions) ::unlink((path + c).c_str());
}

std::string CreationName(const std::string& path, long pid) {
  return path + ".creating-" + std::to_string(pid);
}

// Leftovers of a creation killed before its rename. They never hold a setting: a store gets its
// first value only after it is in place.
void RemoveStaleCreations(const std::string& path) {
  const fs::path store(path);
  const std::string prefix = store.filename().string() + ".creating-";
  std::error_code ec;
  const fs::path folder = store.parent_path().empty() ? fs::path(".") : store.parent_path();
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    ::unlink(entry.path().c_str());
  }
}

std::string InitSql() {
  return "PRAGMA synchronous = FULL; BEGIN IMMEDIATE;"
         "PRAGMA application_id = " +
         std::to_string(KeyValueStore::kApplicationId) +
         "; PRAGMA user_version = " + std::to_string(KeyValueStore::kSchemaVersion) + "; " +
         kSchema + "; COMMIT";
}

int Exec(sqlite3* db, const char* sql, std::string& error);

// Makes a whole, empty store under a name of this process and renames it into place, so `path`
// only ever names a complete store: a kill at any moment leaves nothing there, or all of it.
// `replace` takes the place of a file that holds nothing. Returns "" or what went wrong; another
// process that put its store in place first is not an error (that store is used).
std::string CreateStore(const std::string& path, bool replace) {
  const std::string temp = CreationName(path, ::getpid());
  RemoveWithCompanions(temp);
  sqlite3* db = nullptr;
  std::string error;
  int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // The header is final before anyone can see the file; WAL is a mark in that header too.
  if (rc == SQLITE_OK) rc = Exec(db, InitSql().c_str(), error);
  if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA journal_mode = WAL", error);
  sqlite3_close_v2(db);
  if (rc != SQLITE_OK) {
    RemoveWithCompanions(temp);
    return error;
  }
  const int err = replace ? (::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno)
                          : RenameNoReplace(temp, path);
  if (err != 0) RemoveWithCompanions(temp);
  if (err != 0 && err != EEXIST)
    return std::string("cannot rename it into place: ") + std::strerror(err);
  SyncDir(fs::path(path).parent_path());
  return "";
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

std::uint32_t LittleEndian32(const unsigned char* bytes) {
  return std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[0]};
}

// SQLite's cumulative checksum over `bytes` (a multiple of 8), in the byte order the log's magic
// number names, going on from `sum`.
void WalChecksum(const unsigned char* bytes, std::size_t size, bool bigEndian,
                 std::uint32_t sum[2]) {
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    const std::uint32_t a = bigEndian ? BigEndian32(bytes + i) : LittleEndian32(bytes + i);
    const std::uint32_t b = bigEndian ? BigEndian32(bytes + i + 4) : LittleEndian32(bytes + i + 4);
    sum[0] += a + sum[1];
    sum[1] += b + sum[0];
  }
}

// True when another process has the store open: every connection to a WAL database holds a read
// lock on the -shm's "dead man switch" byte, and the log of a live connection may end in a frame
// it is writing right now.
bool HeldByAnotherProcess(const std::string& path) {
  const int fd = ::open((path + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 128;  // SQLite's unix VFS: after the 8 lock bytes from offset 120
  lock.l_len = 1;
  const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

// The whole file at `path`, or "" when it is missing or cannot be read.
std::string ReadAll(const std::string& path) {
  std::string bytes;
  ReadDataFile(path, bytes);
  return bytes;
}

constexpr std::uint64_t kWalHeader = 32, kWalFrameHeader = 24;

// How far SQLite replays a write-ahead log: frame by frame up to the first one that does not check
// out, and of those up to the last that ends a transaction. The rest it ignores without a word.
struct WalScan {
  std::string trouble;             // why it stops before the end; "" when it replays everything
  std::uint64_t from = 0, to = 0;  // the bytes it does not replay
  std::uint32_t replayedFrames = 0;
  // It stops at a frame cut short, or at frames that end no transaction: what a write killed or
  // refused midway leaves as well as a cut.
  bool torn = false;
};

WalScan ScanWal(const std::string& log) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(log.data());
  const std::uint64_t size = log.size();
  const auto lost = [size](std::string trouble, std::uint64_t from, bool torn = false) {
    return WalScan{std::move(trouble), from, size, 0, torn};
  };
  if (size < kWalHeader) return lost("it is shorter than a log's header", 0);
  const std::uint32_t magic = BigEndian32(bytes);
  if ((magic & ~1u) != 0x377f0682u) return lost("it is not a write-ahead log", 0);
  const bool bigEndian = (magic & 1u) != 0;
  std::uint32_t sum[2] = {0, 0};
  WalChecksum(bytes, 24, bigEndian, sum);
  const std::uint32_t pageSize = BigEndian32(bytes + 8);
  const bool pageSizeValid =
      pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
  if (BigEndian32(bytes + 4) != 3007000 || !pageSizeValid || sum[0] != BigEndian32(bytes + 24) ||
      sum[1] != BigEndian32(bytes + 28)) {
    return lost("its header is damaged", 0);
  }
  const std::uint64_t frameSize = kWalFrameHeader + pageSize;
  std::uint64_t replayed = kWalHeader;  // the end of the last transaction that checks out
  std::uint64_t at = kWalHeader;
  WalScan scan;
  for (std::uint32_t frame = 1; at < size; ++frame, at += frameSize) {
    const unsigned char* f = bytes + at;
    const std::string which = "frame " + std::to_string(frame);
    if (size - at < frameSize) {
      scan = lost("it is cut inside " + which, replayed, true);
      break;
    }
    // Whole frames of an earlier round of the log, which SQLite writes over from the start, carry
    // that round's salts; they hold nothing that was still to be replayed.
    if (std::memcmp(f + 8, bytes + 16, 8) != 0) {
      bool stale = (size - at) % frameSize == 0;
      for (std::uint64_t rest = at; stale && rest < size; rest += frameSize)
        stale = std::memcmp(bytes + rest + 8, bytes + 16, 8) != 0;
      if (!stale) scan = lost(which + " is damaged", replayed);
      break;
    }
    WalChecksum(f, 8, bigEndian, sum);
    WalChecksum(f + kWalFrameHeader, pageSize, bigEndian, sum);
    if (BigEndian32(f) == 0 || sum[0] != BigEndian32(f + 16) || sum[1] != BigEndian32(f + 20)) {
      scan = lost(which + " is damaged", replayed);
      break;
    }
    if (BigEndian32(f + 4) != 0) replayed = at + frameSize;  // it ends a transaction
  }
  if (scan.trouble.empty() && replayed < std::min(at, size))
    scan = {"its last frames end no transaction", replayed, std::min(at, size), 0, true};
  scan.replayedFrames = static_cast<std::uint32_t>((replayed - kWalHeader) / frameSize);
  return scan;
}

// How many frames of `log` the last writer had committed, as the wal-index header in the -shm it
// left says (two equal copies, in the host's byte order, with the log's salts); -1 when there is
// none that describes this log.
long long CommittedFrames(const std::string& path, const std::string& log) {
  const std::string index = ReadAll(path + "-shm");
  constexpr std::size_t kCopy = 48;
  if (index.size() < 2 * kCopy || log.size() < kWalHeader) return -1;
  if (index.compare(0, kCopy, index, kCopy, kCopy) != 0 || index[12] == 0) return -1;
  if (index.compare(32, 8, log, 16, 8) != 0) return -1;
  std::uint32_t frames = 0;
  std::memcpy(&frames, index.data() + 16, sizeof frames);
  return frames;
}

// What SQLite will not replay of the write-ahead log beside `path`, when that held committed
// values.
struct WalLoss {
  std::string trouble;  // "" when nothing that was written is lost
  std::uint64_t from = 0, bytes = 0;
};

WalLoss WalTrouble(const std::string& path) {
  if (HeldByAnotherProcess(path)) return {};
  const std::string log = ReadAll(path + "-wal");
  if (log.empty()) return {};
  const WalScan scan = ScanWal(log);
  if (scan.trouble.empty()) return {};
  // A write that never returned (killed, refused for want of space) leaves the same torn end as a
  // cut, and lost nothing that was acknowledged. The writer's -shm tells them apart; without one,
  // only damage a torn write cannot leave is a loss.
  const long long committed = CommittedFrames(path, log);
  const bool loss = committed >= 0 ? committed > scan.replayedFrames : !scan.torn;
  if (!loss) return {};
  return {scan.trouble, scan.from, scan.to - scan.from};
}

// A path as a URI file name: the characters that URIs give a meaning are escaped.
std::string UriPath(const std::string& path) {
  std::string uri;
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#' || static_cast<unsigned char>(c) < 0x21 ||
        static_cast<unsigned char>(c) >= 0x7f) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri;
}

struct Moved {
  std::string to;                 // the new name of whatever was at `path`
  std::vector<std::string> also;  // companions that moved with it ("-wal", ...)
  std::string error;              // empty on success
};

// Moves `path` and its companions to `path.LABEL-STAMP[-N]`, a name none of them has yet. Nothing
// is deleted and nothing is overwritten. `path` itself may be missing (orphaned companions).
Moved MoveAside(const std::string& path, const std::string& label) {
  Moved moved;
  const std::string stem = path + "." + label + "-" + Timestamp();
  for (int n = 1; n < 10000; ++n) {
    const std::string base = n == 1 ? stem : stem + "-" + std::to_string(n);
    bool taken = Exists(base);
    for (const char* c : kCompanions) taken = taken || Exists(base + c);
    if (taken) continue;
    if (Exists(path)) {
      const int err = RenameNoReplace(path, base);
      if (err == EEXIST) continue;  // someone took the name meanwhile; try the next one
      if (err != 0) {
        moved.error = "cannot rename " + path + " to " + base + ": " + std::strerror(err);
        return moved;
      }
    }
    moved.to = base;
    for (const char* c : kCompanions) {
      if (!Exists(path + c)) continue;
      const int err = RenameNoReplace(path + c, base + c);
      if (err != 0) {
        moved.error = "moved " + path + " to " + base + " but cannot move its " + c + ": " +
                      std::strerror(err);
        return moved;
      }
      moved.also.emplace_back(c);
    }
    SyncDir(fs::path(path).parent_path());
    return moved;
  }
  moved.error = "no free name next to " + path;
  return moved;
}

// What Open found at the path.
struct Verdict {
  enum Kind {
    Ours,        // a Trackside store: use it
    Empty,       // holds nothing at all: take it over
    Foreign,     // a SQLite database of something else: move it aside
    Damaged,     // not a database, or a corrupt one: move it aside
    Unreadable,  // cannot tell (no permission, I/O error, locked): leave it alone
  } kind;
  std::string reason;
  int code = SQLITE_OK;  // what SQLite answered, for Unreadable
};

Verdict::Kind KindOf(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Damaged
                                                               : Verdict::Unreadable;
}

// Runs a query with no parameters and collects the first column of every row as text.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    rows.emplace_back(text ? text : "");
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, long long& value) {
  std::vector<std::string> rows;
  const int rc = QueryColumn(db, sql, rows);
  if (rc == SQLITE_OK) value = rows.empty() ? 0 : std::atoll(rows.front().c_str());
  return rc;
}

// Reads the first bytes of the file ourselves, so a file that is not SQLite at all never reaches
// SQLite, which would start WAL recovery on a -wal next to it (rewriting the -shm) or delete a
// -wal next to a zero-length file.
std::optional<Verdict> LookAtHeader(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Verdict{Verdict::Unreadable, std::strerror(errno)};
  char header[100];
  std::size_t got = 0;
  while (got < sizeof header) {
    const ssize_t n = ::read(fd, header + got, sizeof header - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return Verdict{Verdict::Unreadable, std::strerror(err)};
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got == 0) {
    bool companions = false;
    for (const char* c : kCompanions) companions = companions || Exists(path + c);
    if (companions) return Verdict{Verdict::Damaged, "an empty file with journal files beside it"};
    return Verdict{Verdict::Empty, ""};
  }
  if (got < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) {
    return Verdict{Verdict::Damaged, "not a SQLite database"};
  }
  return std::nullopt;  // SQLite must tell
}

// Looks at an existing file through a read-only connection, so a file that is not ours keeps its
// bytes (a read-write connection would checkpoint its WAL on close). SQLite may rebuild the -shm,
// which is only an index of the -wal. `immutable` reads the main file alone, with no locks and no
// -wal or -shm: the way to read a store in a folder we cannot write.
Verdict Inspect(const std::string& path, bool immutable) {
  if (auto verdict = LookAtHeader(path)) return *verdict;
  sqlite3* db = nullptr;
  const std::string name = immutable ? "file:" + UriPath(path) + "?immutable=1" : path;
  int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  auto fail = [&](int code) {
    // The extended code says which I/O failed (the -shm, a read); a step gives only the primary.
    const int extended = db && (sqlite3_extended_errcode(db) & 0xff) == (code & 0xff)
                             ? sqlite3_extended_errcode(db)
                             : code;
    Verdict v{KindOf(code), db ? sqlite3_errmsg(db) : sqlite3_errstr(code), extended};
    sqlite3_close_v2(db);
    return v;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  long long appId = 0, version = 0, objects = 0;
  if ((rc = QueryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK) return fail(rc);
  if ((rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return fail(rc);
  if ((rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
    return fail(rc);
  }
  std::vector<std::string> columns, check;
  if ((rc = QueryColumn(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", columns)) !=
      SQLITE_OK) {
    return fail(rc);
  }
  if ((rc = QueryColumn(db, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
  sqlite3_close_v2(db);

  if (appId != KeyValueStore::kApplicationId) {
    if (appId == 0 && objects == 0) return {Verdict::Empty, ""};
    char id[16];
    std::snprintf(id, sizeof id, "0x%08llx", appId & 0xffffffffLL);
    return {Verdict::Foreign, "a SQLite database with application_id " + std::string(id) + " and " +
                                  std::to_string(objects) + " schema object(s)"};
  }
  if (version != KeyValueStore::kSchemaVersion) {
    return {Verdict::Foreign, "a Trackside store of schema version " + std::to_string(version) +
                                  ", this build reads version " +
                                  std::to_string(KeyValueStore::kSchemaVersion)};
  }
  if (columns != std::vector<std::string>{"key", "type", "value"}) {
    return {Verdict::Damaged, "its prefs table is missing or has other columns"};
  }
  if (check.empty() || check.front() != "ok") {
    return {Verdict::Damaged, check.empty() ? "quick_check gave no answer" : check.front()};
  }
  return {Verdict::Ours, ""};
}

// A killed writer's rollback journal is rolled back the way SQLite does on any read-write open;
// a read-only look cannot, and would call a sound store unreadable for good.
bool RollBackHotJournal(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::vector<std::string> rows;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    rc = QueryColumn(db, "SELECT count(*) FROM sqlite_schema", rows);
  }
  sqlite3_close_v2(db);
  return rc == SQLITE_OK;
}

// True when the file system holding `path` has no space left for us.
bool DiskFull(const std::string& path) {
  struct statvfs fs;
  return ::statvfs(path.c_str(), &fs) == 0 && fs.f_bavail == 0;
}

// A read of a WAL database writes too: it makes and grows the -shm beside it. In a folder we
// cannot write, or on a full disk (the -shm cannot grow), that fails before a byte of the file was
// read; the main file alone still tells what the store holds.
bool NeedsFileAlone(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
         code == SQLITE_IOERR_SHMSIZE || code == SQLITE_IOERR_SHMOPEN ||
         code == SQLITE_IOERR_SHMMAP;
}

// Inspect, waiting out another process that holds the file, and reading a file we cannot write
// as it is. Damage is judged only from what SQLite says once it could read the file.
Verdict InspectPatiently(const std::string& path) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  bool rolledBack = false;
  for (;;) {
    const Verdict verdict = Inspect(path, false);
    if (verdict.kind != Verdict::Unreadable) return verdict;
    if (Busy(verdict.code) && std::chrono::steady_clock::now() < giveUp) {
      Nap();
    } else if (verdict.code == SQLITE_READONLY_ROLLBACK && !rolledBack &&
               RollBackHotJournal(path)) {
      rolledBack = true;
    } else if (NeedsFileAlone(verdict.code)) {
      return Inspect(path, true);
    } else {
      return verdict;
    }
  }
}

int Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return rc;
}

// Resets a statement when a call leaves, so no read transaction stays open between calls.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~ResetOnExit() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
  return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Moves on whenever a store of this process writes and at each CheckForOutsideWrites: a store
// whose last look is older asks the file whether another connection changed it before it answers
// from memory.
std::uint64_t lookRound = 1;

// SQLite keeps a NaN as NULL and gives it back as this one; the kept value is the same.
float AsStored(float value) {
  return std::isnan(value) ? std::nanf("") : value;
}

}  // namespace

KeyValueStore::KeyValueStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

KeyValueStore::~KeyValueStore() {
  for (sqlite3_stmt* stmt : {get_, set_, delete_, dataVersion_}) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

std::string KeyValueStore::Prepare() {
  std::string error;
  int rc = SQLITE_OK;
  if (IsInMemory()) {
    rc = Exec(db_, InitSql().c_str(), error);
    if (rc != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  } else {
    // Another process on the same file (a tool, a second instance) makes us wait, not fail.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    rc = Exec(db_, "PRAGMA synchronous = FULL", error);
    // journal_mode answers with the mode it got; a file system without shared memory keeps the
    // rollback journal, which is still durable with synchronous=FULL.
    std::vector<std::string> mode;
    if (rc == SQLITE_OK) rc = QueryColumn(db_, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK && error.empty()) {
      error = sqlite3_errmsg(db_);
    } else if (rc == SQLITE_OK && (mode.empty() || mode.front() != "wal")) {
      Say(path_ + " could not use WAL journaling (got " +
          (mode.empty() ? std::string("nothing") : mode.front()) + "); writes stay durable");
    }
  }
  const struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
      {&set_,
       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
       " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&dataVersion_, "PRAGMA data_version"},
  };
  for (const auto& s : statements) {
    if (rc != SQLITE_OK) break;
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db_);
  }
  if (rc == SQLITE_OK) {
    fileVersion_ = FileVersion();
    return "";
  }
  for (sqlite3_stmt** stmt : {&get_, &set_, &delete_, &dataVersion_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  return error.empty() ? sqlite3_errstr(rc) : error;
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemoryFrom(sqlite3* db) {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, kMemoryPath));
  if (!db) return store;
  const std::string error = store->Prepare();
  // Only a machine out of memory gets here; keep a store that answers defaults and logs.
  if (!error.empty())
    Say("cannot set up the in-memory store: " + error + "; settings will not be kept");
  return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(kMemoryPath, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    Say(std::string("cannot open an in-memory store: ") +
        (db ? sqlite3_errmsg(db) : "out of memory") + "; settings will not be kept");
    sqlite3_close_v2(db);
    db = nullptr;
  }
  return InMemoryFrom(db);
}

std::unique_ptr<KeyValueStore> KeyValueStore::ReadOnlyCopy(const std::string& path,
                                                           const std::string& error) {
  // SQLite calls a full disk an I/O error where the -shm could not grow; the player can mend it.
  const std::string why = DiskFull(path) ? error + "; the disk is full" : error;
  // First with the -wal, which may hold the last values; then the main file alone.
  for (const bool immutable : {false, true}) {
    const std::string name = immutable ? "file:" + UriPath(path) + "?immutable=1" : path;
    sqlite3* file = nullptr;
    sqlite3* memory = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_open_v2(kMemoryPath, &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
    }
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(file, kBusyTimeoutMs);
      sqlite3_backup* copy = sqlite3_backup_init(memory, "main", file, "main");
      rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(memory);
      const int finished = sqlite3_backup_finish(copy);
      if (rc == SQLITE_DONE) rc = finished;
    }
    sqlite3_close_v2(file);
    if (rc == SQLITE_OK) {
      Say(path + " cannot be written (" + why +
          "); showing its saved progress, but nothing of this run will be kept");
      return InMemoryFrom(memory);
    }
    sqlite3_close_v2(memory);
  }
  Say("cannot write or read " + path + " (" + why +
      "); keeping the settings in memory for this run");
  return InMemory();
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
  if (path == kMemoryPath) return InMemory();
  try {
    return OpenFile(path);
  } catch (const std::exception& e) {
    Say("cannot open " + path + ": " + e.what() + "; keeping the settings in memory for this run");
  } catch (...) {
    Say("cannot open " + path + "; keeping the settings in memory for this run");
  }
  return InMemory();
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenFile(const std::string& path) {
  const std::string inMemory = "; keeping the settings in memory for this run";
  if (path.empty()) {
    Say("no store path given" + inMemory);
    return InMemory();
  }
  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  if (!folder.empty()) {
    const bool made = fs::create_directories(folder, ec);
    if (ec) {
      Say("cannot create the folder " + folder.string() + " for " + path + ": " + ec.message() +
          inMemory);
      return InMemory();
    }
    if (made) SyncDir(folder.parent_path());
  }
  const FolderLock lock(folder);
  RemoveStaleCreations(path);
  // Before anything opens the file: the first connection's recovery rewrites the -shm that tells
  // what the last writer had committed.
  const WalLoss walLoss = WalTrouble(path);

  struct stat st;
  bool create = true, replace = false;
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      Say(path + " is not a regular file; left it untouched" + inMemory);
      return InMemory();
    }
    Verdict verdict = InspectPatiently(path);
    bool companions = false;
    for (const char* c : kCompanions) companions = companions || Exists(path + c);
    if (verdict.kind == Verdict::Empty && companions) {
      // Its journal files would be replayed into the new store that takes its place.
      verdict = {Verdict::Damaged, "an empty database with journal files beside it"};
    }
    switch (verdict.kind) {
      case Verdict::Ours:
        create = false;
        break;
      case Verdict::Empty:
        replace = true;
        break;
      case Verdict::Unreadable:
        Say("cannot read " + path + " (" + verdict.reason + "); left it untouched" + inMemory);
        return InMemory();
      case Verdict::Foreign:
      case Verdict::Damaged: {
        const bool foreign = verdict.kind == Verdict::Foreign;
        const Moved moved = MoveAside(path, foreign ? "foreign" : "damaged");
        const std::string what = path +
                                 (foreign ? " is not a Trackside store (" : " is damaged (") +
                                 verdict.reason + ")";
        if (!moved.error.empty()) {
          Say(what + "; " + moved.error + inMemory);
          return InMemory();
        }
        std::string along;
        for (const std::string& c : moved.also) along += (along.empty() ? " with its " : ", ") + c;
        Say(what + "; moved it" + along + " to " + moved.to + " and started an empty store at " +
            path);
        break;
      }
    }
  } else if (errno != ENOENT) {
    Say("cannot look at " + path + ": " + std::strerror(errno) + inMemory);
    return InMemory();
  } else {
    // No database but a leftover -wal or -journal: SQLite would replay it into the new file.
    bool orphans = false;
    for (const char* c : kCompanions) orphans = orphans || Exists(path + c);
    if (orphans) {
      const Moved moved = MoveAside(path, "orphaned");
      if (!moved.error.empty()) {
        Say("found journal files of a missing " + path + "; " + moved.error + inMemory);
        return InMemory();
      }
      std::string which;
      for (const std::string& c : moved.also) {
        which += (which.empty() ? "" : ", ") + path + c + " to " + moved.to + c;
      }
      Say("found journal files of a missing " + path + "; moved " + which +
          " and started an empty store at " + path);
    }
  }
  if (create) {
    const std::string error = CreateStore(path, replace);
    if (!error.empty()) {
      Say("cannot create " + path + ": " + error + inMemory);
      return InMemory();
    }
  } else if (!walLoss.trouble.empty()) {
    Say(path + "-wal is unusable from byte " + std::to_string(walLoss.from) + " (" +
        walLoss.trouble + "); SQLite did not replay those " + std::to_string(walLoss.bytes) +
        " bytes, so the values written in them were dropped");
  }

  sqlite3* db = nullptr;
  // Never SQLITE_OPEN_CREATE: a store file comes into being only whole, from CreateStore.
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::string error = rc == SQLITE_OK ? "" : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) error = "the file is read-only";
  if (!error.empty()) {
    sqlite3_close_v2(db);
    return ReadOnlyCopy(path, error);
  }
  std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, path));
  error = store->Prepare();
  if (error.empty()) return store;
  store.reset();
  return ReadOnlyCopy(path, error);
}

std::string KeyValueStore::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/trackside/prefs.db";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  if (home.empty()) return "trackside/prefs.db";  // no home at all: next to where we run
  return home + "/.local/share/trackside/prefs.db";
}

int KeyValueStore::Find(const std::string& key) const {
  int rc = BindText(get_, 1, key);
  if (rc == SQLITE_OK) rc = StepPatiently(get_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Say("could not read " + Quote(key) + " from " + path_ + ": " + sqlite3_errmsg(db_) +
        "; using the default");
  }
  return rc;
}

KeyValueStore::Held KeyValueStore::RowValue() const {
  const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
  const int stored = sqlite3_column_type(get_, 1);
  if (!type) return Unusable{};
  if (std::strcmp(type, kInt) == 0 && stored == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(get_, 1);
    // Only a hand-edited file can hold more than 32 bits; it is not an int of ours.
    if (value < INT_MIN || value > INT_MAX) return Unusable{};
    return static_cast<int>(value);
  }
  if (std::strcmp(type, kFloat) == 0 && stored == SQLITE_FLOAT)
    return static_cast<float>(sqlite3_column_double(get_, 1));
  if (std::strcmp(type, kFloat) == 0 && stored == SQLITE_NULL) return AsStored(NAN);
  if (std::strcmp(type, kString) == 0 && stored == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 1));
    const int bytes = sqlite3_column_bytes(get_, 1);
    if (text) return std::string(text, static_cast<std::size_t>(bytes));
  }
  return Unusable{};
}

void KeyValueStore::ForgetOutsideWrites() const {
  if (lookedAt_ == lookRound) return;
  // Nothing but this connection reaches a database in memory.
  if (IsInMemory() || !dataVersion_) {
    lookedAt_ = lookRound;
    return;
  }
  const long long version = FileVersion();
  if (version != fileVersion_ || version < 0) kept_.clear();
  fileVersion_ = version;
  // A look that failed is taken again at the next read: until one succeeds nothing is kept long.
  if (version >= 0) lookedAt_ = lookRound;
}

long long KeyValueStore::FileVersion() const {
  ResetOnExit reset(dataVersion_);
  return StepPatiently(dataVersion_) == SQLITE_ROW ? sqlite3_column_int64(dataVersion_, 0) : -1;
}

const KeyValueStore::Held* KeyValueStore::Lookup(const std::string& key) const {
  if (!get_) return nullptr;
  ForgetOutsideWrites();
  if (const auto it = kept_.find(key); it != kept_.end()) return &it->second;
  ResetOnExit reset(get_);
  ++queriedReads_;
  const int rc = Find(key);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return nullptr;
  Held found = rc == SQLITE_ROW ? RowValue() : Held{};
  return &kept_.emplace(key, std::move(found)).first->second;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  const Held* held = Lookup(key);
  const int* value = held ? std::get_if<int>(held) : nullptr;
  return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
  const Held* held = Lookup(key);
  const float* value = held ? std::get_if<float>(held) : nullptr;
  return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
  const Held* held = Lookup(key);
  const std::string* value = held ? std::get_if<std::string>(held) : nullptr;
  return value ? *value : defaultValue;
}

template <typename Bind>
bool KeyValueStore::Write(const std::string& key, const char* type, Bind bind) {
  int rc = SQLITE_MISUSE;
  std::string error = "the store is not available";
  if (set_) {
    ResetOnExit reset(set_);
    rc = BindText(set_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(set_, 2, type, -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = bind(set_);
    if (rc == SQLITE_OK) rc = StepPatiently(set_);
    if (rc == SQLITE_DONE) {
      unsaved_ = true;
      return true;
    }
    error = rc == SQLITE_TOOBIG ? sqlite3_errstr(rc) : WhyFailed(rc);
  }
  Distrust();
  ++failedWrites_;
  Say("could not write " + Quote(key) + " (" + type + ") to " + path_ + ": " + error +
      "; the stored value is unchanged");
  return false;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  if (!Write(key, kInt, [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); })) return;
  Took(key, value);
  Changed(key, value);
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
  if (!Write(key, kFloat, [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, value); }))
    return;
  Took(key, AsStored(value));
  Changed(key, value);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  if (!Write(key, kString, [&value](sqlite3_stmt* s) { return BindText(s, 3, value); })) return;
  Took(key, value);
  Changed(key, value);
}

void KeyValueStore::Took(const std::string& key, Held value) {
  kept_.insert_or_assign(key, std::move(value));
  ++lookRound;
}

void KeyValueStore::Distrust() {
  kept_.clear();
}

void KeyValueStore::CheckForOutsideWrites() {
  ++lookRound;
}

bool KeyValueStore::HasKey(const std::string& key) const {
  const Held* held = Lookup(key);
  return held && !std::holds_alternative<std::monostate>(*held);
}

void KeyValueStore::DeleteKey(const std::string& key) {
  int rc = SQLITE_MISUSE;
  std::string error = "the store is not available";
  if (delete_) {
    ResetOnExit reset(delete_);
    rc = BindText(delete_, 1, key);
    if (rc == SQLITE_OK) rc = StepPatiently(delete_);
    if (rc == SQLITE_DONE) {
      unsaved_ = true;
      Took(key, std::monostate{});
      Changed(key, std::monostate{});
      return;
    }
    error = WhyFailed(rc);
  }
  Distrust();
  ++failedWrites_;
  Say("could not delete " + Quote(key) + " from " + path_ + ": " + error +
      "; the stored value is unchanged");
}

std::string KeyValueStore::WhyFailed(int rc) const {
  std::string why = sqlite3_errmsg(db_);
  if (Busy(rc)) {
    why += " (another program held the file for " +
           std::to_string(std::chrono::seconds(kPatience).count()) + " s)";
  }
  return why;
}

void KeyValueStore::Checkpoint() {
  if (!unsaved_ || !db_ || IsInMemory()) return;
  // Never stalls a frame: a reader in another process only postpones the truncation.
  sqlite3_busy_timeout(db_, 0);
  int inLog = 0, moved = 0;
  int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, &inLog, &moved);
  if (Busy(rc))
    rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &inLog, &moved);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (rc == SQLITE_OK && inLog == moved) {
    unsaved_ = false;
    checkpointFailed_ = false;
  } else if (rc != SQLITE_OK && !Busy(rc) && !checkpointFailed_) {
    checkpointFailed_ = true;  // said once; the values are safe in the log meanwhile
    Say("could not copy the write-ahead log of " + path_ +
        " into the file: " + sqlite3_errmsg(db_) + "; the values stay in the log");
  }
}

void KeyValueStore::OnChange(ChangeHook hook) {
  onChange_ = std::move(hook);
}

void KeyValueStore::Changed(const std::string& key, const Written& value) const {
  if (onChange_) onChange_(key, value);
}

const std::string& KeyValueStore::path() const {
  return path_;
}

bool KeyValueStore::IsInMemory() const {
  return path_ == kMemoryPath;
}

int KeyValueStore::failedWrites() const {
  return failedWrites_;
}

int KeyValueStore::queriedReads() const {
  return queriedReads_;
}

}  // namespace ts
