// Asset lookup along a search path, and the writable directory of the game.
#pragma once
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual void addSearchPath(const std::string& dir) = 0;
  // Full path of an asset, or empty when no search path holds it.
  virtual std::string fullPath(const std::string& assetName) const = 0;
  bool exists(const std::string& assetName) const { return !fullPath(assetName).empty(); }
  // Whole asset as bytes; nullopt when missing or unreadable.
  virtual std::optional<std::string> readAsset(const std::string& assetName) const = 0;
  // Always ends with '/'.
  virtual std::string writableDir() const = 0;
  // Creates or truncates the file at `path` (normally under writableDir()) and writes `bytes` in
  // one piece; false when it can't be created or written.
  virtual bool writeFile(const std::string& path, const std::string& bytes) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
  }
};

// A file that an asset names (a particle texture, a font page) next to that asset: `folder` (empty
// or ending in '/') joined with `name`. Such names come from files an artist or a stranger may
// have written, so an absolute name or one that climbs out with ".." gives nullopt.
inline std::optional<std::string> nameInsideAssets(const std::string& folder,
                                                   const std::string& name) {
  if (name.empty() || name.front() == '/') return std::nullopt;
  for (size_t b = 0; b <= name.size();) {
    size_t e = name.find('/', b);
    if (e == std::string::npos) e = name.size();
    if (name.compare(b, e - b, "..") == 0) return std::nullopt;
    b = e + 1;
  }
  return folder + name;
}

// The standard implementation over real directories.
class DiskFileSystem : public FileSystem {
 public:
  explicit DiskFileSystem(std::string writableDir);
  void addSearchPath(const std::string& dir) override;
  std::string fullPath(const std::string& assetName) const override;
  std::optional<std::string> readAsset(const std::string& assetName) const override;
  std::string writableDir() const override { return writable_; }

 private:
  std::vector<std::string> paths_;
  std::string writable_;
};

}  // namespace eng
