// A SQLite VFS for tests that wraps the default one and fails, or kills the process at, a chosen
// file operation: the disk errors and power cuts a store must survive, made to happen on purpose.
// While installed it is the default VFS, so every connection opened meanwhile goes through it.
#pragma once

namespace ts {

class FaultVfs {
 public:
  enum class Op {
    Open,   // a file opened (database, journal, -wal, -shm)
    Write,  // a write or a truncation
    Sync,   // an fsync
    Any,    // any of the above, and deletes
  };
  enum class Action {
    Fail,  // the operation returns an I/O error (an open: "cannot open")
    Kill,  // SIGKILL before the operation happens
  };

  // Becomes the default VFS; Uninstall gives the default back. Connections opened meanwhile must
  // be closed before Uninstall.
  static void Install();
  static void Uninstall();
  // From now on, the `nth` operation of kind `op` (1 = the next one) does `action`, and so does
  // every later one of that kind when `sticky`. Counting starts again at each Arm.
  static void Arm(Op op, int nth, Action action, bool sticky = false);
  static void Disarm();
  // Operations of the armed kind seen since Arm, and how many of them failed.
  static int Seen();
  static int Failed();
  // While on, the disk has no space left, whatever is armed: every write fails with SQLITE_FULL and
  // the -shm cannot grow, as on a full file system (where opening, reading and syncing still work).
  static void FillDisk(bool full);
};

}  // namespace ts
