// Command-line options of the desktop executable and where its data lives by default.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::string dataDir;  // holds "settings.db" and the writable directory "files/"
  std::string assetDir;
  std::string assetRemedy;      // what builds or restores the default asset tree, for the message
  std::optional<int64_t> seed;  // virtual wall clock start, in seconds
  std::string script;           // empty: none; "-": standard input
  bool demo = false;
  std::string language;  // "CN" or "TW" from --language; empty: the stored choice or the locale
};

// $XDG_DATA_HOME/pelnor, else $HOME/.local/share/pelnor. Empty values count as unset.
std::string defaultDataDir(const char* xdgDataHome, const char* home);

// Fills `out`; returns an exit status when the program should stop (help, bad options), or
// nullopt to go on.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace app
