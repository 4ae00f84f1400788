// Preparing a game's content database: copy the shipped asset to the writable directory, open it.
#include <cstdio>

#include "data/DBUtil.h"
#include "engine/core/Director.h"
#include "engine/core/MissingAssets.h"
#include "engine/services/FileSystem.h"

namespace {

void prepareDatabase(const char* asset, const char* file) {
  DBUtil::closeDB();
  const eng::FileSystem& fs = eng::director().files();
  const std::string path = fs.writableDir() + file;
  // A missing asset leaves an empty file: an empty database whose getters find nothing.
  const std::optional<std::string> bytes = fs.readAsset(asset);
  if (!bytes)
    eng::reportMissingAsset("content database: asset \"" + std::string(asset) + "\" is missing");
  if (!fs.writeFile(path, bytes.value_or(std::string())))
    std::fprintf(stderr, "content database: cannot write %s\n", path.c_str());
  DBUtil::initDB(path.c_str());
}

}  // namespace

void g_readGameData() { prepareDatabase("sccg", "scjm"); }
void g_readXXLGameData() { prepareDatabase("xxl", "xxl"); }
