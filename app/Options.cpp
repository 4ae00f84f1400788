// The game's options and where its data and assets live by default.
#include "app/Options.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <iostream>

#include "app/AssetTree.h"
#include "app/DesktopHost.h"
#include "tools/cmdline/CommandLine.h"

// From the installed executable's folder to its asset tree (BINDIR to DATADIR/pelnor).
#ifndef PELNOR_INSTALL_ASSETS
#define PELNOR_INSTALL_ASSETS "../share/pelnor"
#endif

namespace app {

namespace {
// Some 30,000 years of seconds: far past any real clock, far below where time sums overflow.
constexpr int64_t kMaxSeed = 1'000'000'000'000;
}  // namespace

std::string defaultDataDir(const char* xdgDataHome, const char* home) {
  // Relative XDG values are invalid by the base-directory rules and would move with the cwd.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/pelnor";
  std::string h = home && home[0] ? home : "";
  if (h.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
  }
  if (h.empty()) h = ".";
  return h + "/.local/share/pelnor";
}

std::optional<int> parseOptions(int argc, char** argv, Options& out) {
  cmdline::Command cli(
      "pelnor: three Chinese word puzzles (idiom match, verse puzzle, idiom crossword)");
  out.dataDir = defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  AssetTreeHome home = locateAssetTree(runningExecutable(), PELNOR_INSTALL_ASSETS);
  out.assetDir = home.dir;
  out.assetRemedy = home.remedy;
  std::string seedText;

  auto headless = cli.flag("--headless", out.headless,
                           "Run without a window or sound, as fast as the CPU allows");
  cli.option("--data-dir", out.dataDir,
             "Directory for the settings store (settings.db) and saved files (files/)")
      .typeName("DIR")
      .showDefault();
  cli.option("--assets", out.assetDir,
             "Directory of the built asset tree (default: the build tree's or the installed one)")
      .typeName("DIR")
      .showDefault();
  auto seedOpt = cli.option("--seed", seedText,
                            "Start the game's wall clock at N seconds and advance it with "
                            "game time, so runs repeat");
  seedOpt.typeName("N");
  auto script = cli.option("--script", out.script,
                           "Run the commands in FILE ('-' reads standard input line by line), "
                           "then exit");
  script.typeName("FILE");
  headless.needs(script);
  cli.flag("--demo", out.demo, "Show the engine demo scene instead of the game");
  cli.option("--language", out.language,
             "CN for the Simplified edition, TW for the Traditional one (default: the choice "
             "made in the settings, else the system's language)")
      .typeName("CN|TW");
  cli.footer(
      "Script commands, one a line (points are design points of the 720x1280 screen, origin at "
      "the bottom left):\n"
      "  tap X Y | drag X1 Y1 X2 Y2 SECONDS | key NAME | wait SECONDS | shot FILE.png | dump | "
      "quit\n"
      "Keys: back (Escape), backspace, left, right, up, down, enter, space, tab, f11, A to Z.\n"
      "Blank lines and lines starting with # are skipped.");

  if (auto rc = cli.parse(argc, argv)) {
    // One status for every usage error, as scripts and shells expect.
    return *rc == 0 ? 0 : 2;
  }
  if (out.assetDir != home.dir)
    out.assetRemedy = "point --assets at a built tree (this game's own is " + home.dir + ")";
  if (!out.language.empty() && out.language != kLanguageSimplified &&
      out.language != kLanguageTraditional) {
    std::cerr << "--language: '" << out.language << "' is neither " << kLanguageSimplified
              << " nor " << kLanguageTraditional << "\nRun with --help for more information.\n";
    return 2;
  }
  if (seedOpt.given()) {
    // Parsed here: the parser's own integer conversion lets an overflowing number through.
    int64_t seed = 0;
    const char* end = seedText.data() + seedText.size();
    auto [ptr, ec] = std::from_chars(seedText.data(), end, seed);
    if (ec != std::errc() || ptr != end || seed < 0 || seed > kMaxSeed) {
      std::cerr << "--seed: '" << seedText << "' is not a whole number of seconds from 0 to "
                << kMaxSeed << "\nRun with --help for more information.\n";
      return 2;
    }
    out.seed = seed;
  }
  return std::nullopt;
}

}  // namespace app
