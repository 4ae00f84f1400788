// Where the built asset tree is, for a game run from its build tree or from an installed prefix,
// and the one line that says when it is missing.
#pragma once
#include <optional>
#include <string>

namespace app {

// Written into the asset tree once every asset of it has been built.
inline constexpr const char* kAssetStamp = "asset-tree.stamp";

struct AssetTreeHome {
  std::string dir;  // the asset tree this executable uses by default
  // What builds or restores a tree: a build command in a build tree, else a reinstall.
  std::string remedy;
};

// `exe` is the running executable's path. Next to a CMake cache one folder up it is the build
// tree's executable (BUILD/app/pelnor, assets in BUILD/assets); anywhere else it is installed and
// its assets are at `installRelative` from its own folder (BINDIR to DATADIR/pelnor).
AssetTreeHome locateAssetTree(const std::string& exe, const std::string& installRelative);

// The running executable's path, or empty when the system does not say.
std::string runningExecutable();

// Null when `dir` holds a finished asset tree; else the one line to print about it.
std::optional<std::string> missingAssetTreeLine(const std::string& dir, const std::string& remedy);

}  // namespace app
