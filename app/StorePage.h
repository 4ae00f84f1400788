// The game's page in the desktop's software centre: `xdg-open appstream:<metainfo id>`, the
// program found on PATH and started without a shell; nothing waits for it and a failure of its
// own is ignored.
#pragma once
#include <string>

namespace app {

// The AppStream id of assets/desktop/org.pelnor.Pelnor.metainfo.xml.
inline constexpr const char* kMetainfoId = "org.pelnor.Pelnor";

// The executable file `name` in the first directory of `path` (PATH's form) that holds one, or
// empty. Empty entries of PATH are skipped rather than read as the working directory.
std::string findOnPath(const std::string& name, const char* path);

// Starts xdg-open on the game's page; false when none is on `path` or it could not be started.
bool openStorePage(const char* path);

}  // namespace app
