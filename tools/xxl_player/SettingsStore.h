// Reading one value of the game's settings store after the game has ended.
#pragma once
#include <optional>
#include <string>

namespace xxlplayer {

// The integer stored under `key` in the settings database `path`; nullopt with a reason when the
// file cannot be opened, the key is missing or holds another type.
std::optional<int> readStoredInt(const std::string& path, const std::string& key,
                                 std::string& error);
// The same for a string ("s").
std::optional<std::string> readStoredString(const std::string& path, const std::string& key,
                                            std::string& error);

}  // namespace xxlplayer
