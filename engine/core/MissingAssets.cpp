// The process-wide switch and memory for asset problem lines.
#include "engine/core/MissingAssets.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

namespace eng {

namespace {
std::atomic<bool> muted{false};
std::mutex reportedMutex;
std::set<std::string> reported;  // asset names (or whole lines) already reported
}  // namespace

void muteMissingAssetReports(bool mute) { muted = mute; }

void reportAssetProblem(const std::string& asset, const std::string& line) {
  if (muted) return;
  {
    std::lock_guard lock(reportedMutex);
    if (!reported.insert(asset).second) return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

void reportMissingAsset(const std::string& line) { reportAssetProblem(line, line); }

}  // namespace eng
