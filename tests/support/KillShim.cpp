// The counting file system: each call passes through to the real one after counting.
#include "tests/support/KillShim.h"

#include <signal.h>
#include <sqlite3.h>

namespace testsupport::killshim {

namespace {

// Shared by all connections through the shim and reset by `registerShim`. `ops` counts the
// operations so far; `killAt` is 1-based, and a negative value lets everything through.
int ops = 0, killAt = -1;
bool cutting = false;  // from op killAt on every operation fails instead of killing
sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;
sqlite3_io_methods methods;

// SQLite sees this only as an `sqlite3_file*`, so `base` must stay the first member for the casts
// to hold.
struct File {
  sqlite3_file base;
  sqlite3_file* real;  // the real file's state follows this struct
};

// False when the operation must not reach the file.
bool step() {
  // With killAt 3, operations 1 and 2 pass and the third stops before it touches the file. In
  // cutting mode the later ones fail as well, since `ops` keeps growing.
  if (++ops < killAt || killAt < 0) return true;
  if (!cutting) raise(SIGKILL);
  return false;
}
sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int xClose(sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); }
// Reads, like the size and lock calls below, aren't counted: they don't change what the file
// holds.
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  return inner(f)->pMethods->xRead(inner(f), b, n, o);
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  if (!step()) return SQLITE_IOERR_WRITE;
  return inner(f)->pMethods->xWrite(inner(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (!step()) return SQLITE_IOERR_TRUNCATE;
  return inner(f)->pMethods->xTruncate(inner(f), size);
}
int xSync(sqlite3_file* f, int flags) {
  if (!step()) return SQLITE_IOERR_FSYNC;
  return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return inner(f)->pMethods->xFileSize(inner(f), size);
}
int xLock(sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); }
int xUnlock(sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
  return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
  return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int xDeviceCharacteristics(sqlite3_file* f) {
  return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  File* p = reinterpret_cast<File*>(f);
  p->real = reinterpret_cast<sqlite3_file*>(p + 1);
  int rc = real->xOpen(real, name, p->real, flags, outFlags);
  // SQLite calls xClose on a file only when its methods are set, even after a failed open, so the
  // shim's are set exactly when the real open set its own.
  p->base.pMethods = p->real->pMethods ? &methods : nullptr;
  return rc;
}
// Counted like a write, because in SQLite's rollback-journal mode deleting the journal is what
// commits.
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
  if (!step()) return SQLITE_IOERR_DELETE;
  return real->xDelete(real, name, syncDir);
}

void registerShim(int atOp, bool cut) {
  ops = 0;
  killAt = atOp;
  cutting = cut;
  // Looked up once and kept: while the shim is the default, a new lookup would return the shim,
  // which would then forward to itself.
  if (!real) real = sqlite3_vfs_find(nullptr);
  shim = *real;
  shim.zName = "killshim";
  shim.pNext = nullptr;
  // SQLite allocates this many bytes for each open file: the wrapper and, right behind it, the
  // real file's state that `xOpen` points to.
  shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  shim.xOpen = xOpen;
  shim.xDelete = xDelete;
  // Version 1: no memory mapping, so every change goes through xWrite.
  methods = {};
  methods.iVersion = 1;
  methods.xClose = xClose;
  methods.xRead = xRead;
  methods.xWrite = xWrite;
  methods.xTruncate = xTruncate;
  methods.xSync = xSync;
  methods.xFileSize = xFileSize;
  methods.xLock = xLock;
  methods.xUnlock = xUnlock;
  methods.xCheckReservedLock = xCheckReservedLock;
  methods.xFileControl = xFileControl;
  methods.xSectorSize = xSectorSize;
  methods.xDeviceCharacteristics = xDeviceCharacteristics;
  // The 1 makes it the default, so connections that name no file system get it.
  sqlite3_vfs_register(&shim, 1);
}
}  // namespace

void install(int killAtOp) { registerShim(killAtOp, false); }

void cutAt(int op) { registerShim(op, true); }

// Operation `killAt` is itself the first to fail: with a cut at 5, four operations give false and
// five give true.
bool reachedCut() { return cutting && ops >= killAt; }

// Does nothing if the shim was never registered. The counters are left alone, so `reachedCut`
// still answers afterwards.
void uninstall() {
  if (!real) return;
  sqlite3_vfs_register(real, 1);
  sqlite3_vfs_unregister(&shim);
}

}  // namespace testsupport::killshim
