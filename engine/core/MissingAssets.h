// The lines that name a broken or missing asset. One broken asset is reported once a run, however
// often a screen asks for it; and when the whole asset tree is absent the start-up says so once,
// since a line for every picture, list and sound after it would only repeat that.
#pragma once
#include <string>

namespace eng {

// Silences (true) or restores (false) these reports for the rest of the process.
void muteMissingAssetReports(bool mute);

// Writes `line` and a newline to stderr, unless reports are muted or a line about `asset` was
// already written in this process. Safe to call from any thread.
void reportAssetProblem(const std::string& asset, const std::string& line);

// The same, keyed by the line itself, for a caller that has no asset name to give.
void reportMissingAsset(const std::string& line);

}  // namespace eng
