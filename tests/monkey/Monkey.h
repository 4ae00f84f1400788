// Random play of the whole game through its scripted driver: seeded steps of taps aimed at what is
// on screen, drags, keys, waits and now and then a right move, with the stored progress checked
// after every step. A failing run is replayed to find the shortest script that still fails.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "IdiomBook.h"
#include "SceneDump.h"
#include "VerseBook.h"

namespace monkey {

// One step: script lines sent together, then a dump. A back step also dumps before its key and
// checks that the key led somewhere.
struct Step {
  std::vector<std::string> lines;
  bool backCheck = false;
};

struct Setup {
  std::string pelnor, assets;
  std::string sanitizerLogs;  // directory the sanitizers write their reports into
  double timeoutSeconds = 120;
};

// What a run found wrong; empty when nothing.
struct Finding {
  std::string what;
  size_t step = 0;  // index of the step after which it was seen
  explicit operator bool() const { return !what.empty(); }
};

// The stored values the checks read, by key.
using Stored = std::map<std::string, int64_t>;

// The progress rules every stored state must keep, and that progress never goes back from one
// state to the next; `previous` may be empty. Returns what is wrong, or "".
std::string checkProgress(const Stored& previous, const Stored& now);

// Reads the integer and bool values of the settings file; false with `error` when it can't.
bool readStored(const std::string& db, Stored& out, std::string& error);
// "ok", or what PRAGMA integrity_check says.
std::string integrityOf(const std::string& db);

class Monkey {
 public:
  Monkey(const Setup& setup, const xxlplayer::IdiomBook& idioms, const pplplayer::VerseBook& verses)
      : setup_(setup), idioms_(idioms), verses_(verses) {}

  // Plays `seed` with new steps until `steps` have been made or `until` (steady-clock seconds
  // since the epoch) has passed. The steps made go into `made`.
  Finding play(uint64_t seed, size_t steps, double until, std::vector<Step>& made);
  // Plays the given steps again in a fresh data directory, with the same checks.
  Finding replay(uint64_t seed, const std::vector<Step>& steps);
  // The fewest steps found, within `seconds` of trying, that still fail in the same way.
  std::vector<Step> shrink(uint64_t seed, std::vector<Step> steps, const Finding& found,
                           double seconds);
  // The screens seen so far.
  const std::set<std::string>& seen() const { return seen_; }
  // What the last run's store held at its end.
  const Stored& reached() const { return reached_; }

 private:
  Finding run(uint64_t seed, const std::vector<Step>* given, size_t steps, double until,
              std::vector<Step>& made);
  Step nextStep(std::mt19937_64& rng, const xxlplayer::SceneDump& scene);
  std::optional<Step> rightMove(std::mt19937_64& rng, const xxlplayer::SceneDump& scene);

  Setup setup_;
  const xxlplayer::IdiomBook& idioms_;
  const pplplayer::VerseBook& verses_;
  std::set<std::string> seen_;
  Stored reached_;
};

// The steps as one script a person can run with --script.
std::string scriptOf(const std::vector<Step>& steps);

}  // namespace monkey
