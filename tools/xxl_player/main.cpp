// xxl_player: plays every idiom match level through the scripted driver, by touch alone, and
// checks the progress the game stored. Exit status 0 when all went well, 1 after a failure line.
#include <chrono>
#include <filesystem>
#include <iostream>

#include "BookCheck.h"
#include "Driving.h"
#include "GameProcess.h"
#include "IdiomBook.h"
#include "Player.h"
#include "SettingsStore.h"
#include "menus/BookSearch.h"
#include "tools/cmdline/CommandLine.h"

namespace fs = std::filesystem;
using namespace xxlplayer;

namespace {

// Compared with the player's count only when every chapter was asked for; a run cut short by
// --chapters is not held to it.
constexpr int kAllLevels = 196;

// Returns 1, the exit status of a bad run, so that the checks before play can print their reason
// and leave main in one statement.
int failed(const std::string& what) {
  std::cerr << "xxl_player: FAILED " << what << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  cmdline::Command cli("Plays the idiom match levels through the game's scripted driver, by touch");
  std::string exe, assets, idiomFile, dataDir, language;
  int64_t seed = 1;
  int chapters = Player::kChapters;
  double timeout = 120;
  cli.option("--pelnor", exe, "The game executable").required().existingFile();
  cli.option("--assets", assets, "Built asset directory handed to the game").existingDirectory();
  cli.option("--idioms", idiomFile,
             "Idiom list: the first tab-separated field of each line (idioms.tsv works)")
      .required();
  cli.option("--data-dir", dataDir,
             "Data directory of a game with no progress yet (default: a new temporary one, "
             "removed after a good run)");
  cli.option("--seed", seed, "Seed of the game's virtual clock").showDefault();
  cli.option("--chapters", chapters, "Play chapters 1 to N only")
      .range(1, Player::kChapters)
      .showDefault();
  cli.option("--timeout", timeout, "Real seconds to wait for any answer of the game")
      .positive()
      .showDefault();
  bool keys = false;
  cli.flag("--keys", keys,
           "Play the boards and result dialogs by keys (arrows, Enter, Escape), not by taps");
  cli.option("--language", language,
             "Handed to the game: TW plays the Traditional edition (give its idiom list)")
      .typeName("CN|TW");
  // A value here is an exit status that ends the run at once, before the idiom list is read or a
  // data directory prepared.
  if (auto rc = cli.parse(argc, argv)) return *rc;

  IdiomBook idioms;
  std::string error;
  if (!idioms.load(idiomFile, error)) return failed("before play: " + error);

  bool tempDir = false;
  if (!prepareDataDir(dataDir, tempDir, "xxl_player", error))
    return failed("before play: " + error);

  // Taken before the game starts, so the reported time covers launch, play, the book search and
  // shutdown as well. The steady clock keeps it right if the system time is changed meanwhile.
  auto started = std::chrono::steady_clock::now();
  std::vector<std::string> args = {"--headless",         "--data-dir", dataDir, "--seed",
                                   std::to_string(seed), "--script",   "-"};
  // Optional settings are passed on only when given, so the game never receives an option with an
  // empty value.
  if (!assets.empty()) args.insert(args.end(), {"--assets", assets});
  if (!language.empty()) args.insert(args.end(), {"--language", language});

  GameProcess game;
  game.timeoutSeconds = timeout;
  if (!game.start(exe, args, error)) return failed("before play: " + error);
  Player player(game, idioms, std::cerr);
  player.useKeys(keys);
  bool ok = player.play(chapters);
  // Every idiom matched is in the book, found by the search on its pinyin's initials.
  BookCheck book(game, std::cerr, "xxl_player");
  // The book is searched in the running game, so this has to come before finish(). It is skipped
  // when play() reported failure.
  if (ok) {
    std::vector<BookEntry> earned;
    for (const std::string& idiom : player.matched()) {
      const std::string initials = book::pinyinInitials(idioms.pinyinOf(idiom));
      // One initial is expected for each of an idiom's four characters. The first idiom with any
      // other count, including none at all, ends the loop.
      if (initials.size() != 4) {
        ok = failed("after play: the idiom list gives " + idiom + " no pinyin to search it by");
        break;
      }
      earned.push_back({idiom, initials});
    }
    if (ok) ok = book.check(0, earned, static_cast<int>(idioms.size()));
  }
  // The game is ended even after failed play, but its exit status is then ignored, so that the
  // first failure is not followed by a second. The settings are read only after this point, once
  // the game has ended.
  int rc = game.finish();
  if (ok && rc != 0) ok = failed("when the game ended: " + game.endReason());

  if (ok) {
    // The stored number is one ahead of the levels played: 196 levels give 197. This holds only if
    // the data directory had no progress at the start.
    int want = player.levelsPlayed() + 1;
    if (chapters == Player::kChapters && player.levelsPlayed() != kAllLevels)
      ok = failed("after the last level: " + std::to_string(player.levelsPlayed()) +
                  " levels were played, not " + std::to_string(kAllLevels));
    auto passNum =
        readStoredInt((fs::path(dataDir) / "settings.db").string(), "XXL_PASSNUM", error);
    if (ok && !passNum) ok = failed("after the game ended: " + error);
    if (ok && *passNum != want)
      ok = failed("after the game ended: XXL_PASSNUM is stored as " + std::to_string(*passNum) +
                  ", not " + std::to_string(want));
    if (ok) {
      double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      // The cast cuts the time to tenths without rounding: 83.47 becomes 834, then 83.4.
      std::cerr << "xxl_player: " << player.levelsPlayed() << " levels played in "
                << static_cast<int>(seconds * 10) / 10.0 << " s, " << player.misses()
                << " wrong guesses; XXL_PASSNUM is " << *passNum << "; " << book.searched()
                << " idioms found in the book" << std::endl;
    }
  }
  // Must follow the reading of settings.db, since a temporary directory may be removed here; the
  // result of the run is passed along to decide that.
  tidyDataDir(dataDir, tempDir, ok, "xxl_player");
  return ok ? 0 : 1;
}
