// One switch for the lines that name a missing asset. When the whole asset tree is absent the
// start-up says so once; a line for every picture, list and sound after it would only repeat that.
#pragma once
#include <string>

namespace eng {

// Silences (true) or restores (false) reportMissingAsset for the rest of the process.
void muteMissingAssetReports(bool mute);

// Writes `line` and a newline to stderr unless missing-asset reports are muted.
void reportMissingAsset(const std::string& line);

}  // namespace eng
