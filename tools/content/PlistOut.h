// Writes a property-list dictionary of strings, the format the engine's dictionary reader reads.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace content {

// Keys in the given order, after `notice` (when given) as a comment; false (one stderr line) when
// the file can't be written.
bool writeStringDictionary(const std::string& path,
                           const std::vector<std::pair<std::string, std::string>>& entries,
                           const std::string& notice = "");

}  // namespace content
