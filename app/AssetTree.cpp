// Finding the asset tree relative to the executable, so neither tree needs a compiled-in path.
#include "app/AssetTree.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

// Works out from the executable's path where the assets should lie, then probes a directory for
// its stamp to decide whether a warning line is needed. The disk probes take an error code, so a
// path that cannot be read counts as not found instead of throwing.
AssetTreeHome locateAssetTree(const std::string& exe, const std::string& installRelative) {
  fs::path bin = fs::path(exe).parent_path();
  // A bare file name or an empty path has no parent folder. "." has no parent either, so the build
  // tree test below is then skipped.
  if (bin.empty()) bin = ".";
  std::error_code ec;
  fs::path build = bin.parent_path();
  if (!build.empty() && fs::is_regular_file(build / "CMakeCache.txt", ec))
    return {(build / "assets").string(), "build it with \"cmake --build " + build.string() + "\""};
  // Pure text work: /usr/bin with ../share/pelnor becomes /usr/share/pelnor, whether or not that
  // exists.
  fs::path dir = (bin / installRelative).lexically_normal();
  return {dir.string(), "reinstall pelnor to restore it"};
}

std::string runningExecutable() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::optional<std::string> missingAssetTreeLine(const std::string& dir, const std::string& remedy) {
  std::error_code ec;
  if (fs::is_regular_file(fs::path(dir) / kAssetStamp, ec)) return std::nullopt;
  const char* what = fs::is_directory(dir, ec) ? "was never built" : "is missing";
  return "pelnor: the asset tree " + dir + " " + what +
         ", so pictures, texts and sounds are placeholders; " + remedy;
}

EditionSearch editionSearchPaths(const std::string& dir, const std::string& language) {
  EditionSearch out;
  if (language == "TW") {
    std::error_code ec;
    const fs::path edition = fs::path(dir) / kTraditionalFolder;
    // A packaged tree (the browser's) carries no stamps: its string dictionary tells it.
    if (fs::is_regular_file(edition / kAssetStamp, ec) ||
        fs::is_regular_file(edition / "strData.xml", ec))
      out.dirs.push_back(edition.string());
    else if (fs::is_regular_file(fs::path(dir) / kAssetStamp, ec))
      // Only a built tree without its edition earns the line; a missing tree has its own.
      out.line = "pelnor: the asset tree " + dir + " has no Traditional edition (" +
                 edition.string() + "), so the game shows the Simplified one";
  }
  out.dirs.push_back(dir);
  return out;
}

}  // namespace app
