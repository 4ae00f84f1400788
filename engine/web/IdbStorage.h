// The data directory of a page, kept in the browser's IndexedDB: the folder is filled from it
// before the program starts (tools/web/page/idb-mount.js), and every flush of the settings store
// is written back to it before the next frame runs, so a reload or a closed tab loses nothing
// that was flushed.
#pragma once
#include <memory>
#include <string>

#include "engine/services/SettingsStore.h"

namespace eng {

// The folder the page's pre-run mounted on IndexedDB.
inline constexpr const char* kWebDataDir = "/data";

// Copies the data directory to IndexedDB now. The frame loop waits until the copy is stored; a
// request while one is under way is carried out after it.
void syncDataDirToIndexedDb();
// Copies completed since the page loaded (the browser test waits for one).
int indexedDbSyncsDone();

// A store whose flush() is the inner store's followed by syncDataDirToIndexedDb().
std::unique_ptr<SettingsStore> syncedToIndexedDb(std::unique_ptr<SettingsStore> inner);

}  // namespace eng
