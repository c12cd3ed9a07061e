/*
 * Stands in front of SQLite's default VFS and passes file calls on to it, after first asking one
 * plan whether an open, write, truncation, sync or delete should fail or kill the process. Open
 * lays a wrapper ahead of the inner file and points it at kMethods, so later calls on that file
 * come back here and reach the real one through Inner. The plan and the disk-full flag are shared
 * by all files, so operations are counted across connections.
 */
#include "FaultVfs.h"

#include <signal.h>
#include <sqlite3.h>

namespace ts {

namespace {

struct Plan {
  bool armed = false;
  FaultVfs::Op op = FaultVfs::Op::Any;
  int nth = 0;
  FaultVfs::Action action = FaultVfs::Action::Fail;
  bool sticky = false;
  int seen = 0;
  int failed = 0;
};

Plan plan;
bool diskFull = false;
// Null means not installed; Install and Uninstall both test it, so a repeated call does nothing.
sqlite3_vfs* real = nullptr;
sqlite3_vfs fault;

// True when this operation is the one the plan picks (a kill does not return).
bool Strikes(FaultVfs::Op op) {
  // Operations of another kind, or made while disarmed, leave the count alone.
  if (!plan.armed || (plan.op != FaultVfs::Op::Any && plan.op != op)) return false;
  ++plan.seen;
  // With nth 3, the first two matches pass, the third strikes and the fourth passes again, unless
  // sticky makes it strike too.
  if (plan.seen != plan.nth && !(plan.sticky && plan.seen > plan.nth)) return false;
  // SIGKILL cannot be caught, so no rollback or close runs and the files stay as earlier
  // operations left them.
  if (plan.action == FaultVfs::Action::Kill) ::raise(SIGKILL);
  ++plan.failed;
  return true;
}

// Our file, with the default VFS's file right behind it in the same allocation.
struct File {
  // Must stay first: SQLite hands back a pointer to this member, which is cast to File.
  sqlite3_file base;
  sqlite3_file* inner;
};

sqlite3_file* Inner(sqlite3_file* f) {
  return reinterpret_cast<File*>(f)->inner;
}

int Close(sqlite3_file* f) {
  return Inner(f)->pMethods->xClose(Inner(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return Inner(f)->pMethods->xRead(Inner(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  // Asked before the full-disk check, so a write on a full disk still counts towards the plan.
  if (Strikes(FaultVfs::Op::Write)) return SQLITE_IOERR_WRITE;
  if (diskFull) return SQLITE_FULL;
  return Inner(f)->pMethods->xWrite(Inner(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (Strikes(FaultVfs::Op::Write)) return SQLITE_IOERR_TRUNCATE;
  return Inner(f)->pMethods->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (Strikes(FaultVfs::Op::Sync)) return SQLITE_IOERR_FSYNC;
  return Inner(f)->pMethods->xSync(Inner(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Inner(f)->pMethods->xFileSize(Inner(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Inner(f)->pMethods->xLock(Inner(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Inner(f)->pMethods->xUnlock(Inner(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Inner(f)->pMethods->xSectorSize(Inner(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  // SQLite's own VFS answers this when it cannot write the bytes that grow the -shm.
  if (diskFull && extend) return SQLITE_IOERR_SHMSIZE;
  return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Inner(f)->pMethods->xShmBarrier(Inner(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Inner(f)->pMethods->xFetch(Inner(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Inner(f)->pMethods->xUnfetch(Inner(f), offset, page);
}

// Version 3 of the table covers the shared-memory calls and Fetch/Unfetch; entries are positional
// and must keep SQLite's order.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  // Cleared first, so that after a planned failure SQLite finds nothing to close.
  file->base.pMethods = nullptr;
  file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
  if (Strikes(FaultVfs::Op::Open)) return SQLITE_CANTOPEN;
  const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
  // SQLite closes a file whose methods are set even when the open failed; mirror the inner one.
  if (file->inner->pMethods != nullptr) file->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  // Passing Any means only a plan armed for Any matches; one armed for Write neither counts nor
  // fails deletes.
  if (Strikes(FaultVfs::Op::Any)) return SQLITE_IOERR_DELETE;
  return real->xDelete(real, name, syncDir);
}

}  // namespace

void FaultVfs::Install() {
  // A second pass would find our own VFS as the default and forward to itself.
  if (real != nullptr) return;
  real = sqlite3_vfs_find(nullptr);
  // The copy keeps the default's other entries, so only opening and deleting are replaced.
  fault = *real;
  fault.zName = "trackside-fault";
  fault.pNext = nullptr;
  // SQLite allocates this many bytes per file: a 16-byte File and an inner size of 120 give 136.
  fault.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  fault.xOpen = Open;
  fault.xDelete = Delete;
  sqlite3_vfs_register(&fault, 1);
}

void FaultVfs::Uninstall() {
  if (real == nullptr) return;
  Disarm();
  FillDisk(false);
  // The old default goes back first, so ours is no longer the default when it is unregistered.
  sqlite3_vfs_register(real, 1);
  sqlite3_vfs_unregister(&fault);
  real = nullptr;
}

void FaultVfs::Arm(Op op, int nth, Action action, bool sticky) {
  plan = Plan{true, op, nth, action, sticky, 0, 0};
}

void FaultVfs::FillDisk(bool full) {
  diskFull = full;
}

// Leaves the counters as they are, so Seen and Failed can still be read until the next Arm.
void FaultVfs::Disarm() {
  plan.armed = false;
}

int FaultVfs::Seen() {
  return plan.seen;
}

int FaultVfs::Failed() {
  return plan.failed;
}

}  // namespace ts
