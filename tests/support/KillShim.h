// An SQLite file system over the real one that counts every write, truncate, sync and delete and
// kills the process right before the Nth: the file is then exactly as a power cut or a kill at
// that step would leave it. For a forked child only.
#pragma once

namespace testsupport::killshim {

// Makes the counting file system the default for every connection opened after this; the
// process is killed right before its file operation number `killAtOp` (1-based).
void install(int killAtOp);

}  // namespace testsupport::killshim
