// monkey: random play of all three games through the scripted driver, seed after seed, checking
// the stored progress after every step and the exit, the sanitizers and the store at the end. On a
// failure it prints the seed and the shortest script found that still fails, and exits 1.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Monkey.h"
#include "tools/cmdline/CommandLine.h"

namespace fs = std::filesystem;

namespace {

// Seconds on the steady clock since its epoch, the scale `Monkey::play` takes for its `until`, so
// a deadline made here can be handed over as it is. Setting the wall clock doesn't move it.
double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Turns a printed script back into steps. Each plain line becomes a step of its own, so two lines
// once sent together come back as two steps, and the step numbers of a replay count script lines.
std::vector<monkey::Step> readScript(const std::string& path) {
  std::vector<monkey::Step> steps;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    // A prefix test: `rfind` from position 0 can match only at the start. The marker sets the flag
    // on the step before it, and the two lines after it are dropped, since they would otherwise
    // come back as ordinary steps besides the flag.
    if (line.rfind("# the back key must lead somewhere", 0) == 0) {
      if (!steps.empty()) steps.back().backCheck = true;
      std::getline(in, line);  // its key
      std::getline(in, line);  // and its wait
      continue;
    }
    // Must stay below the marker test, because the marker starts with '#' too. It also skips the
    // header line that main writes into a saved script.
    if (line[0] == '#') continue;
    steps.push_back({{line}, false});
  }
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  cmdline::Command cli("Plays the game at random through its scripted driver and checks progress");
  monkey::Setup setup;
  std::vector<std::string> seeds = {"1", "2", "3"};
  int steps = 300;
  double minutes = 0, shrinkSeconds = 180;
  std::string replay, out = ".", idiomFile;
  cli.option("--pelnor", setup.pelnor, "The game executable").required().existingFile();
  cli.option("--assets", setup.assets, "Built asset directory").required().existingDirectory();
  cli.option("--idioms", idiomFile,
             "Idiom list for the right moves of the idiom match (idioms.tsv)")
      .required()
      .existingFile();
  cli.option("--seeds", seeds, "Seeds to play, one run each (with --minutes, then onwards)");
  cli.option("--steps", steps, "Steps of each run").positive().showDefault();
  cli.option("--minutes", minutes,
             "Play runs of --steps, the seeds given and then onwards, for this long");
  cli.option("--shrink-seconds", shrinkSeconds, "How long to look for a shorter failing script")
      .showDefault();
  cli.option("--replay", replay, "Play this script (as printed after a failure) with the checks")
      .existingFile();
  cli.option("--out", out, "Where a failing seed's shortest script is written").showDefault();
  cli.option("--timeout", setup.timeoutSeconds, "Real seconds to wait for any answer of the game")
      .positive()
      .showDefault();
  if (auto rc = cli.parse(argc, argv)) return *rc;

  xxlplayer::IdiomBook idioms;
  pplplayer::VerseBook verses;
  std::string error;
  // The verses aren't loaded once the idioms have failed, so `error` belongs to the load that
  // stopped the program.
  if (!idioms.load(idiomFile, error) || !verses.load(setup.assets + "/sccg", error)) {
    std::cerr << "monkey: " << error << std::endl;
    return 1;
  }
  // Keeps references to both books, so they must outlive it; the setup is copied.
  monkey::Monkey m(setup, idioms, verses);

  if (!replay.empty()) {
    // A replay uses the first seed only, which is 1 when --seeds isn't given.
    const uint64_t seed = std::stoull(seeds.front());
    monkey::Finding f = m.replay(seed, readScript(replay));
    if (!f) {
      std::cerr << "monkey: the script plays without a fault" << std::endl;
      return 0;
    }
    std::cerr << "monkey: FAILED with seed " << seed << " at step " << f.step + 1 << ": " << f.what
              << std::endl;
    return 1;
  }

  const double until = minutes > 0 ? now() + minutes * 60 : 0;
  size_t total = 0;
  // The given seeds come first; with --minutes the run then counts on from the last one. For seeds
  // 1 2 3, k = 3 gives 3 + (3 - 3 + 1) = 4 and k = 4 gives 5. Without --minutes the loop ends at k
  // = 3.
  for (size_t k = 0;; ++k) {
    uint64_t seed = 0;
    if (k < seeds.size())
      seed = std::stoull(seeds[k]);
    else if (minutes > 0 && now() < until)
      seed = std::stoull(seeds.back()) + (k - seeds.size() + 1);
    else
      break;
    // Holds for the listed seeds too: once the time is up, those left over aren't played.
    if (minutes > 0 && now() >= until) break;
    std::vector<monkey::Step> made;
    const auto started = now();
    // Without --minutes the deadline is 1e300, which the clock never reaches, so the number of
    // steps alone ends a run.
    monkey::Finding f = m.play(seed, static_cast<size_t>(steps), minutes > 0 ? until : 1e300, made);
    total += made.size();
    if (!f) {
      // Reads a value from the store as this run left it; `def` stands in for a key the store
      // doesn't hold.
      auto at = [&](const std::string& key, int64_t def) {
        auto it = m.reached().find(key);
        return it == m.reached().end() ? def : it->second;
      };
      int64_t verse = 0;
      // The four counters count from 1, so one is taken off each: values of 3, 1, 2 and 1 give 2 +
      // 0 + 1 + 0 = 3 unlocks, and a missing key adds none.
      for (int c = 1; c <= 4; ++c) verse += at(std::to_string(c) + "_EnableQuestionNum", 1) - 1;
      std::cerr << "monkey: seed " << seed << ": " << made.size() << " steps in "
                << static_cast<int>(now() - started) << " s, nothing wrong; reached idiom level "
                << at("XXL_PASSNUM", 1) << ", crossword " << at("TZ_PASSNUM", 1) << ", " << verse
                << " verse unlocks, " << at("All_Score", 50) << " coins" << std::endl;
      continue;
    }
    std::cerr << "monkey: FAILED with seed " << seed << " after step " << f.step + 1 << " of "
              << made.size() << ": " << f.what << std::endl;
    // The first failing seed ends the program, so seeds after it aren't played. The finding goes
    // along because a shorter script counts only if it fails in the same way.
    std::vector<monkey::Step> shortest = m.shrink(seed, made, f, shrinkSeconds);
    const std::string file =
        (fs::path(out) / ("monkey-seed-" + std::to_string(seed) + ".script")).string();
    // The temporary stream closes at the end of this statement, so the file is finished before the
    // message below names it.
    std::ofstream(file) << "# monkey --seeds " << seed << " --replay " << file << "\n"
                        << monkey::scriptOf(shortest);
    std::cerr << "monkey: the shortest script found (" << shortest.size() << " steps, in " << file
              << "; replay it with --seeds " << seed << " --replay " << file << "):\n"
              << monkey::scriptOf(shortest) << std::flush;
    return 1;
  }
  std::ostringstream screens;
  for (const std::string& s : m.seen()) screens << " " << s;
  std::cerr << "monkey: " << total << " steps, nothing wrong; screens seen:" << screens.str()
            << std::endl;
  return 0;
}
