// Content checks shared by the builders: characters of 3 UTF-8 bytes, idioms, numbers.
#pragma once
#include <optional>
#include <string>

namespace content {

// True when the text is a sequence of 3-byte UTF-8 characters only.
bool allThreeByteChars(const std::string& s);
// Four 3-byte characters.
bool isIdiom(const std::string& s);
// Writes `text` to a temporary file beside `path` and moves it into place, so a failed build
// never leaves half a file; false (and one stderr line) when that fails.
bool writeReplacing(const std::string& path, const std::string& text);
// A whole decimal number (optionally signed); nullopt otherwise.
std::optional<long long> parseNumber(const std::string& s);

}  // namespace content
