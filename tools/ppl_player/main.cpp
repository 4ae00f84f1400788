// ppl_player: plays every verse puzzle pass through the scripted driver, by touch alone, and
// checks the progress the game stored. Exit status 0 when all went well, 1 after a failure line.
#include <chrono>
#include <filesystem>
#include <iostream>

#include "Driving.h"
#include "GameProcess.h"
#include "PplPlayer.h"
#include "SettingsStore.h"
#include "VerseBook.h"
#include "tools/cmdline/CommandLine.h"

namespace fs = std::filesystem;
using namespace pplplayer;

namespace {

// Always returns 1, which serves two kinds of caller: the early exits in main hand it on as the
// exit status, while the checks after play compare it with 0, so that printing the failure also
// turns ok false.
int failed(const std::string& what) {
  std::cerr << "ppl_player: FAILED " << what << std::endl;
  return 1;
}

// Every chapter open past its last pass, and its stars the sum of its passes' stars.
bool checkStored(const std::string& db, const VerseBook& verses, int chapters, int& stars,
                 std::string& error) {
  // Summed up chapter by chapter, so the total is complete only when the function returns true;
  // after a failure it covers just the chapters that passed.
  stars = 0;
  for (int c = 1; c <= chapters; ++c) {
    const int n = static_cast<int>(verses.chapter(c).size());
    // The stored count runs one past the last pass once that pass is won: a chapter of 30 passes
    // must store 31.
    auto open = xxlplayer::readStoredInt(db, std::to_string(c) + "_EnableQuestionNum", error);
    if (!open) return false;
    if (*open != n + 1) {
      error = "chapter " + std::to_string(c) + " has " + std::to_string(*open) +
              " as its open count, not " + std::to_string(n + 1);
      return false;
    }
    int sum = 0;
    for (int p = 1; p <= n; ++p) {
      // Keys are chapter, then pass: the fifth pass of chapter 2 is read from "2_5_StarNum". A
      // value that can't be read ends the check with the reader's own error.
      auto s = xxlplayer::readStoredInt(
          db, std::to_string(c) + "_" + std::to_string(p) + "_StarNum", error);
      if (!s) return false;
      sum += *s;
    }
    auto chapterStars = xxlplayer::readStoredInt(db, std::to_string(c) + "_StarNum", error);
    if (!chapterStars) return false;
    // The game stores the chapter's stars apart from those of its passes, so the two can disagree;
    // passes of 3, 2 and 3 stars need a chapter value of 8.
    if (*chapterStars != sum) {
      error = "chapter " + std::to_string(c) + " stores " + std::to_string(*chapterStars) +
              " stars, its passes " + std::to_string(sum);
      return false;
    }
    stars += sum;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  cmdline::Command cli(
      "Plays the verse puzzle passes through the game's scripted driver, by touch");
  std::string exe, assets, verseDb, dataDir, language;
  int64_t seed = 1;
  double timeout = 120;
  int chapters = VerseBook::kChapters;
  cli.option("--pelnor", exe, "The game executable").required().existingFile();
  cli.option("--assets", assets, "Built asset directory handed to the game")
      .required()
      .existingDirectory();
  cli.option("--verses", verseDb,
             "Verse database (default: sccg of the edition played, in the asset directory)");
  bool keys = false;
  cli.flag("--keys", keys,
           "Play the tutorial, boards and dialogs by keys (arrows, Enter, Space, Escape), not by "
           "taps; no hints are bought");
  cli.option("--language", language,
             "Handed to the game: TW plays the Traditional edition (verses from zh-Hant/sccg)")
      .typeName("CN|TW");
  cli.option("--data-dir", dataDir,
             "Data directory of a game with no progress yet (default: a new temporary one, "
             "removed after a good run)");
  cli.option("--seed", seed, "Seed of the game's virtual clock").showDefault();
  cli.option("--chapters", chapters, "Play chapters 1 to N only")
      .range(1, VerseBook::kChapters)
      .showDefault();
  cli.option("--timeout", timeout, "Real seconds to wait for any answer of the game")
      .positive()
      .showDefault();
  if (auto rc = cli.parse(argc, argv)) return *rc;
  // Worked out only after parsing, since the default depends on both --assets and --language. An
  // explicit --verses wins even when TW is played.
  if (verseDb.empty())
    verseDb = (fs::path(assets) / (language == "TW" ? "zh-Hant/sccg" : "sccg")).string();

  VerseBook verses;
  std::string error;
  if (!verses.load(verseDb, error)) return failed("before play: " + error);

  bool tempDir = false;
  // Must come before the arguments are built: an empty dataDir is replaced here by the new
  // temporary directory, and the game has to be given that path.
  if (!xxlplayer::prepareDataDir(dataDir, tempDir, "ppl_player", error))
    return failed("before play: " + error);

  const auto started = std::chrono::steady_clock::now();
  GameProcess game;
  game.timeoutSeconds = timeout;
  std::vector<std::string> args = {"--headless", "--data-dir",         dataDir,
                                   "--seed",     std::to_string(seed), "--assets",
                                   assets,       "--script",           "-"};
  // Without --language the option isn't passed at all, rather than passed with an empty value.
  if (!language.empty()) args.insert(args.end(), {"--language", language});
  if (!game.start(exe, args, error)) return failed("before play: " + error);
  Player player(game, verses, std::cerr);
  player.useKeys(keys);
  bool ok = player.play(chapters);
  // Runs even when play failed, so the game is ended on every path from here and its settings are
  // read only afterwards.
  const int rc = game.finish();
  // The exit status counts only after good play; otherwise the first failure has been reported
  // already and a second line would blur the cause.
  if (ok && rc != 0) ok = failed("when the game ended: " + game.endReason()) == 0;

  int stars = 0;
  if (ok &&
      !checkStored((fs::path(dataDir) / "settings.db").string(), verses, chapters, stars, error))
    ok = failed("after the game ended: " + error) == 0;
  // Two separate counts must agree: the stars the player read from the dialogs during play and
  // those just summed from the store.
  if (ok && stars != player.stars())
    ok = failed("after the game ended: " + std::to_string(stars) +
                " stars are stored, the dialogs showed " + std::to_string(player.stars())) == 0;
  // Comes after the last read of settings.db, because a good run removes a temporary directory
  // together with that file.
  xxlplayer::tidyDataDir(dataDir, tempDir, ok, "ppl_player");
  if (!ok) return 1;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The cast cuts to one decimal without rounding: 83.47 s becomes 834, then 83.4.
  std::cerr << "ppl_player: " << player.passesPlayed() << " passes played in "
            << static_cast<int>(seconds * 10) / 10.0 << " s, " << player.losses()
            << " lost on purpose and played again; " << stars
            << " stars stored, every chapter played is open" << std::endl;
  return 0;
}
