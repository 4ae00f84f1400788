// Preparing a game's content database: copy the shipped asset to the writable directory, open it.
#include <cstdio>

#include "data/ContentDatabase.h"
#include "data/DBUtil.h"
#include "engine/core/Director.h"
#include "engine/core/MissingAssets.h"
#include "engine/services/FileSystem.h"

namespace {

// Writes the copy beside its place and renames it there, so a full disk or a kill mid-write never
// leaves a half database where the game would open it.
bool writeWhole(const eng::FileSystem& fs, const std::string& path, const std::string& bytes) {
  const std::string part = path + ".part";
  if (fs.writeFile(part, bytes) && std::rename(part.c_str(), path.c_str()) == 0) return true;
  std::remove(part.c_str());
  return false;
}

void prepareDatabase(const char* asset, const char* file) {
  DBUtil::closeDB();
  const eng::FileSystem& fs = eng::director().files();
  const std::string path = fs.writableDir() + file;
  // A missing asset leaves an empty file: an empty database whose getters find nothing.
  const std::optional<std::string> bytes = fs.readAsset(asset);
  if (!bytes)
    eng::reportMissingAsset("content database: asset \"" + std::string(asset) + "\" is missing");
  if (writeWhole(fs, path, bytes.value_or(std::string()))) {
    DBUtil::initDB(path.c_str());
    return;
  }
  // A read-only or full data directory: the shipped file itself serves, since nothing is ever
  // written into a content database.
  const std::string shipped = bytes ? fs.fullPath(asset) : std::string();
  std::fprintf(stderr, "content database: cannot write %s; %s\n", path.c_str(),
               shipped.empty() ? "its games have no content"
                               : ("reading " + shipped + " in place, read-only").c_str());
  if (!shipped.empty()) g_contentDatabase.open(shipped, /*readOnly=*/true);
}

}  // namespace

void g_readGameData() { prepareDatabase("sccg", "scjm"); }
void g_readXXLGameData() { prepareDatabase("xxl", "xxl"); }
