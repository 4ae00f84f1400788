// An SQLite file system over the real one that counts every write, truncate, sync and delete and
// kills the process right before the Nth: the file is then exactly as a power cut or a kill at
// that step would leave it.
#pragma once

namespace testsupport::killshim {

// Makes the counting file system the default for every connection opened after this; the
// process is killed right before its file operation number `killAtOp` (1-based).
void install(int killAtOp);
// In-process instead: from operation `op` on, every counted operation fails without touching the
// file, which leaves the file as a kill right before `op` would. Drop the connections, then
// uninstall() and open the file afresh to see what a restart finds.
void cutAt(int op);
// Whether the cut was reached since cutAt: when not, the work got through whole.
bool reachedCut();
// The real file system is the default again.
void uninstall();

}  // namespace testsupport::killshim
