// Where the built asset tree is, for a game run from its build tree or from an installed prefix,
// and the one line that says when it is missing.
#pragma once
#include <optional>
#include <string>
#include <vector>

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

// The folder of an asset tree that holds the Traditional edition: every asset that carries text
// (the string dictionary, the content files, the pictures with words on them) under the same name
// as its Simplified twin. Everything else is shared, so the edition is this folder searched first.
inline constexpr const char* kTraditionalFolder = "zh-Hant";

struct EditionSearch {
  std::vector<std::string> dirs;    // asset folders, in the order they are searched
  std::optional<std::string> line;  // said once when the asked-for edition cannot be had
};

// The asset folders of the edition the host's language answer selects: the Traditional folder
// before the tree for "TW" (when that folder was built; else the Simplified edition and a line),
// the tree alone for any other answer.
EditionSearch editionSearchPaths(const std::string& dir, const std::string& language);

}  // namespace app
