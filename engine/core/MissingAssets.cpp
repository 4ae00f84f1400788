// The process-wide switch for missing-asset lines.
#include "engine/core/MissingAssets.h"

#include <atomic>
#include <cstdio>

namespace eng {

namespace {
std::atomic<bool> muted{false};
}

void muteMissingAssetReports(bool mute) { muted = mute; }

void reportMissingAsset(const std::string& line) {
  if (muted) return;
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace eng
