// Assets looked up along search directories; the writable directory is created on demand.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/services/FileSystem.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// An empty name becomes "./" and "data" becomes "data/", so callers can append a file name
// directly.
std::string withSlash(std::string dir) {
  if (dir.empty()) return "./";
  if (dir.back() != '/') dir += '/';
  return dir;
}

bool isFile(const std::string& path) {
  // With an error_code the check answers false on failure instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

DiskFileSystem::DiskFileSystem(std::string writableDir)
    : writable_(withSlash(std::move(writableDir))) {
  std::error_code ec;
  fs::create_directories(writable_, ec);
  if (ec)
    std::fprintf(stderr, "eng: cannot create the data directory %s: %s\n", writable_.c_str(),
                 ec.message().c_str());
}

void DiskFileSystem::addSearchPath(const std::string& dir) {
  std::string d = withSlash(dir);
  // Compared after the slash is added, so "art" and "art/" count as one directory, which keeps its
  // first place in the order.
  for (auto& p : paths_)
    if (p == d) return;
  paths_.push_back(std::move(d));
}

std::string DiskFileSystem::fullPath(const std::string& assetName) const {
  if (assetName.empty()) return {};
  if (assetName.front() == '/') return isFile(assetName) ? assetName : std::string();
  // Directories are tried in the order they were added, so the earliest one holding the name wins.
  for (auto& dir : paths_) {
    std::string p = dir + assetName;
    if (isFile(p)) return p;
  }
  return {};
}

std::optional<std::string> DiskFileSystem::readAsset(const std::string& assetName) const {
  std::string path = fullPath(assetName);
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // An empty file sets the fail bit on out, not on in, so it comes back as an empty string rather
  // than nullopt.
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

}  // namespace eng
