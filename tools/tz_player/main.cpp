// tz_player: solves every crossword through the scripted driver, by touch alone, and checks the
// progress the game stored. Exit status 0 when all went well, 1 after a failure line.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>

#include "Answers.h"
#include "BookCheck.h"
#include "Driving.h"
#include "GameProcess.h"
#include "SettingsStore.h"
#include "TzPlayer.h"
#include "tools/cmdline/CommandLine.h"

namespace fs = std::filesystem;
using namespace tzplayer;

namespace {

// Matches the two files of 100 crosswords that Answers reads.
constexpr int kAll = 200;

int failed(const std::string& what) {
  std::cerr << "tz_player: FAILED " << what << std::endl;
  return 1;
}

// What the store must hold after crosswords 1 to `last`: the next one open, each summary solved.
std::string checkStore(const std::string& db, const Answers& answers, int last) {
  std::string error;
  const auto passNum = xxlplayer::readStoredInt(db, "TZ_PASSNUM", error);
  if (!passNum) return error;
  // The number stops at the last crossword: after 4 the store must say 5, but after 200 it still
  // says 200, as there is no next one to open.
  const int want = last < kAll ? last + 1 : kAll;
  if (*passNum != want)
    return "TZ_PASSNUM is stored as " + std::to_string(*passNum) + ", not " + std::to_string(want);
  for (int p = 1; p <= last; ++p) {
    const auto summary =
        xxlplayer::readStoredString(db, "PlayDataSummary" + std::to_string(p), error);
    if (!summary) return error;
    const int total = answers.crossword(p).idioms;
    // The comma belongs to the comparison: without it "8/8" would also match a summary starting
    // "8/80".
    const std::string solved = std::to_string(total) + "/" + std::to_string(total) + ",";
    // Searching backwards from position 0 can match only at the start, so this tests a prefix;
    // whatever follows the comma isn't checked.
    if (summary->rfind(solved, 0) != 0)
      return "crossword " + std::to_string(p) + " has the summary \"" + *summary +
             "\", not one starting " + solved;
  }
  // An empty string means the store holds what it should; otherwise the text is the reason.
  return {};
}

// An idiom may occur in several crosswords, but the book is expected to list it once, so repeats
// are dropped. The initials kept are those of its first crossword.
std::vector<xxlplayer::BookEntry> earnedIdioms(const Answers& answers, int last) {
  std::vector<xxlplayer::BookEntry> out;
  std::set<std::string> seen;
  for (int p = 1; p <= last; ++p)
    for (const auto& [term, initials] : answers.crossword(p).terms)
      if (seen.insert(term).second) out.push_back({term, initials});
  return out;
}

// Covers all 200 crosswords whatever --last says, because the book shows the earned count against
// everything its tab can hold. Repeats count once here too, so that both numbers are made the same
// way.
int allIdioms(const Answers& answers) {
  std::set<std::string> all;
  for (int p = 1; p <= kAll; ++p)
    for (const auto& t : answers.crossword(p).terms) all.insert(t.first);
  return static_cast<int>(all.size());
}

}  // namespace

int main(int argc, char** argv) {
  cmdline::Command cli("Solves the crosswords through the game's scripted driver, by touch");
  std::string exe, assets, dataDir, language;
  int64_t seed = 1;
  int last = kAll;
  double timeout = 120;
  cli.option("--pelnor", exe, "The game executable").required().existingFile();
  cli.option("--assets", assets, "Built asset directory: handed to the game, answers read there")
      .required()
      .existingDirectory();
  cli.option("--data-dir", dataDir,
             "Data directory of a game with no progress yet (default: a new temporary one, "
             "removed after a good run)");
  cli.option("--seed", seed, "Seed of the game's virtual clock").showDefault();
  cli.option("--last", last, "Solve crosswords 1 to N only").range(1, kAll).showDefault();
  cli.option("--timeout", timeout, "Real seconds to wait for any answer of the game")
      .positive()
      .showDefault();
  cli.option("--language", language,
             "Handed to the game: TW plays the Traditional edition (answers from zh-Hant)")
      .typeName("CN|TW");
  if (auto rc = cli.parse(argc, argv)) return *rc;

  Answers answers;
  std::string error;
  // Only the answers are read from the zh-Hant directory; the game itself is still given the plain
  // asset directory and picks its edition by --language.
  if (!answers.load(language == "TW" ? assets + "/zh-Hant" : assets, error))
    return failed("before play: " + error);

  bool tempDir = false;
  // Fills in dataDir when it was left empty, so it must run before the path goes into the
  // arguments below.
  if (!xxlplayer::prepareDataDir(dataDir, tempDir, "tz_player", error))
    return failed("before play: " + error);

  const auto started = std::chrono::steady_clock::now();
  // Kept for the whole run, not just the first start: the restart callback uses the same list
  // again, which is how a restarted game finds the same data directory, seed and edition.
  std::vector<std::string> args = {"--headless", "--data-dir",         dataDir,
                                   "--seed",     std::to_string(seed), "--script",
                                   "-",          "--assets",           assets};
  if (!language.empty()) args.insert(args.end(), {"--language", language});
  xxlplayer::GameProcess game;
  game.timeoutSeconds = timeout;
  if (!game.start(exe, args, error)) return failed("before play: " + error);
  // The callback holds references to game, exe and args, so these must outlive the player and stay
  // unchanged while it plays.
  TzPlayer player(game, answers, std::cerr,
                  [&](std::string& why) { return game.start(exe, args, why); });
  bool ok = player.play(last);
  // Every idiom of the crosswords solved is in the book, once, in its crossword tab.
  xxlplayer::BookCheck book(game, std::cerr, "tz_player");
  // Needs the game still running, since the book is searched through its screens, and so comes
  // before finish. Tab 2 is the crosswords. After failed play the walk is skipped.
  if (ok) ok = book.check(2, earnedIdioms(answers, last), allIdioms(answers));
  // Called whether or not play went well, so the game is ended before its settings are read and
  // its directory tidied.
  const int rc = game.finish();
  if (ok && rc != 0) ok = failed("when the game ended: " + game.endReason());
  if (ok) {
    // The player has seen only the screen so far; this compares what the game wrote to disk with
    // the answers, for crosswords 1 to `last`.
    const std::string wrong =
        checkStore((fs::path(dataDir) / "settings.db").string(), answers, last);
    if (!wrong.empty()) ok = failed("after the game ended: " + wrong);
  }
  if (ok) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cerr << "tz_player: " << player.played() << " crosswords solved in "
              << static_cast<int>(seconds * 10) / 10.0 << " s; " << player.leftHalfway()
              << " left halfway and found again, " << player.tips() << " tips, " << player.swipes()
              << " swipes; " << book.searched() << " idioms found in the book" << std::endl;
  }
  // Placed after the store has been read, because tidying may delete the directory that holds
  // settings.db.
  xxlplayer::tidyDataDir(dataDir, tempDir, ok, "tz_player");
  return ok ? 0 : 1;
}
