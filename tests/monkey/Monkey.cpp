// The random player: what it aims at on each screen, the right moves it knows, the progress rules
// it checks after every step, and the replays that shrink a failing run.
#include "Monkey.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Driving.h"
#include "GameProcess.h"

namespace monkey {

namespace fs = std::filesystem;
using xxlplayer::DumpNode;
using xxlplayer::SceneDump;

namespace {

// Verse passes per chapter, and the ranges the store must keep.
constexpr int kPplPasses[] = {80, 93, 101, 101};
constexpr int64_t kMaxCoins = 1'000'000'000;

// Seconds on a steady clock, so a change of the system time moves no deadline. The value has no
// meaning by itself: a deadline given to run or play has to be made by adding seconds to a reading
// of this same clock.
double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string num(double v) {
  // One decimal is all a script line carries, so 359.96 is sent as 360.0. Steps are kept as this
  // text, and a replay therefore sends the same rounded numbers as the first run.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

std::string tap(double x, double y) { return "tap " + num(x) + " " + num(y); }

// Shown on screen: it and every node above it visible and not faded out, and inside the window.
bool shown(const SceneDump& d, int i) {
  const DumpNode& n = d.at(i);
  // Only the node's own point is tested against the 720 by 1280 window, so a wide node whose point
  // lies outside counts as not shown even when part of it can be seen.
  if (n.x < 0 || n.x > 720 || n.y < 0 || n.y > 1280) return false;
  for (int k = i; k >= 0; k = d.at(k).parent)
    if (!d.at(k).visible || d.at(k).opacity == 0) return false;
  return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The length test has to come first: the sizes are unsigned, and subtracting a longer tail would
  // wrap round to a huge position.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The screen and what lies on it (its dialogs, panels, keyboards): what the back key must change.
std::string signature(const SceneDump& d) {
  // Only nodes at depth 2 enter the text, by class, tag and image. Positions, opacity and deeper
  // nodes are left out, so something that merely moves or fades does not pass for an answer to the
  // back key.
  std::string sig = d.screen();
  for (const DumpNode& n : d.nodes())
    if (n.depth == 2) sig += "|" + n.cls + ":" + std::to_string(n.tag) + ":" + n.image;
  return sig;
}

// Where a tap on node i lands: the middle of a table cell, the anchor of anything else.
std::pair<double, double> aim(const DumpNode& n) {
  // A cell's x and y are taken as its corner: one at (0, 100) that is 720 wide and 80 high is
  // tapped at (360, 140).
  if (n.cls == "TableViewCell") return {n.x + n.w / 2, n.y + n.h / 2};
  return {n.x, n.y};
}

// Classes that nextStep picks its aimed taps from, matched by exact name. A new kind of button
// missing here is still hit by blind taps, but much less often.
const std::set<std::string> kTargets = {"MenuItemImage", "MenuItemSprite", "Button",
                                        "TableViewCell", "LsTouch",        "XXL_Block",
                                        "ChengYu_Box",   "TZ_Box",         "Box"};

// One box of the verse board. The image name serves as its character; col and row can be filled in
// only after every box has been read, because they are ranks among the positions found. Row 0 has
// the smallest y.
struct Tile {
  std::string zi;
  double x = 0, y = 0;
  int col = 0, row = 0;
  bool locked = false;
};

}  // namespace

// --- the store ----------------------------------------------------------------

bool readStored(const std::string& db, Stored& out, std::string& error) {
  out.clear();
  if (!fs::exists(db)) return true;  // nothing stored yet
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open " + db + ": " + sqlite3_errmsg(h);
    // A failed open normally still leaves a handle that must be closed, and the error text belongs
    // to that handle, so it is copied out before the close.
    sqlite3_close(h);
    return false;
  }
  // The game saves on a thread of its own: a read may meet a write in progress, and waits for it.
  sqlite3_busy_timeout(h, 10000);
  // Rows of other types are filtered out because every value is read as an integer below. A file
  // that exists but has no settings table is an error here, unlike a file that does not exist.
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, "SELECT key, value FROM settings WHERE type IN ('i', 'b')", -1, &st,
                         nullptr) != SQLITE_OK) {
    error = std::string("cannot read the settings: ") + sqlite3_errmsg(h);
    sqlite3_close(h);
    return false;
  }
  while (sqlite3_step(st) == SQLITE_ROW)
    out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
  sqlite3_finalize(st);
  sqlite3_close(h);
  return true;
}

// Returns "ok" for a sound database, as SQLite itself answers; several problems are joined with ";
// ". The result is not empty even when the query fails, so the caller can simply compare it with
// "ok".
std::string integrityOf(const std::string& db) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    return "cannot open " + db;
  }
  std::string result;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      if (!result.empty()) result += "; ";
      result += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return result.empty() ? "no answer" : result;
}

// Returns the first broken rule as text, or an empty string. A key absent from either store takes
// its default, so a lost key is noticed too: XXL_PASSNUM at 5 and then missing reads as going back
// from 5 to 1.
std::string checkProgress(const Stored& previous, const Stored& now) {
  auto value = [](const Stored& s, const std::string& key, int64_t def) {
    auto it = s.find(key);
    return it == s.end() ? def : it->second;
  };
  struct Range {
    std::string key;
    int64_t def, low, high;
    bool grows;  // never goes back
  };
  // Both bounds are inclusive. Progress numbers name the next level to play, so they may stand one
  // past the last: 197 for the 196 levels below, and 81 for a chapter of 80 passes. Coins are
  // spent as well as earned, hence no growth rule for them.
  std::vector<Range> ranges = {{"XXL_PASSNUM", 1, 1, 197, true},
                               {"TZ_PASSNUM", 1, 1, 200, true},
                               {"All_Score", 50, 0, kMaxCoins, false}};
  for (int level = 1; level <= 196; ++level)
    ranges.push_back({"XXL_" + std::to_string(level) + "_StarNum", 0, 0, 3, true});
  for (int c = 1; c <= 4; ++c) {
    const std::string ch = std::to_string(c);
    const int passes = kPplPasses[c - 1];
    ranges.push_back({ch + "_EnableQuestionNum", 1, 1, passes + 1, true});
    ranges.push_back({ch + "_StarNum", 0, 0, 3 * passes, true});
    for (int p = 1; p <= passes; ++p)
      ranges.push_back({ch + "_" + std::to_string(p) + "_StarNum", 0, 0, 3, true});
  }
  for (const Range& r : ranges) {
    const int64_t v = value(now, r.key, r.def);
    if (v < r.low || v > r.high)
      return r.key + " is stored as " + std::to_string(v) + ", outside " + std::to_string(r.low) +
             " to " + std::to_string(r.high);
    const int64_t was = value(previous, r.key, r.def);
    if (r.grows && v < was)
      return r.key + " went back from " + std::to_string(was) + " to " + std::to_string(v);
  }
  // A chapter's stars are the sum of its passes' best stars.
  for (int c = 1; c <= 4; ++c) {
    const std::string ch = std::to_string(c);
    // This catches a total that is within its range but out of step with its parts: passes with 3,
    // 2 and 1 stars need a stored 6.
    int64_t sum = 0;
    for (int p = 1; p <= kPplPasses[c - 1]; ++p)
      sum += value(now, ch + "_" + std::to_string(p) + "_StarNum", 0);
    const int64_t stored = value(now, ch + "_StarNum", 0);
    if (stored != sum)
      return ch + "_StarNum is " + std::to_string(stored) + " but its passes' stars add up to " +
             std::to_string(sum);
  }
  return "";
}

// --- choosing a step ------------------------------------------------------------

std::optional<Step> Monkey::rightMove(std::mt19937_64& rng, const SceneDump& d) {
  // An empty result means that no right move is known, and nextStep then goes on to its random
  // choices. Result dialogs are looked for before the screen's name is used, because a dialog lies
  // on a game screen whose own moves would otherwise be chosen.
  const std::string screen = d.screen();
  Step s;
  // A result dialog: on to the next level once its panel has landed.
  for (int i = 0; i < static_cast<int>(d.nodes().size()); ++i) {
    const DumpNode& n = d.at(i);
    if ((n.image == "next_btn.png" || n.image == "dlg_next_btn.png") && shown(d, i)) {
      // The image found may be a sprite inside the button, so the tap goes to the parent's
      // position when there is a parent.
      const DumpNode& item = n.parent >= 0 ? d.at(n.parent) : n;
      s.lines = {"wait 3", tap(item.x, item.y), "wait 0.6"};
      return s;
    }
  }
  if (screen == "XXL_GameLayer") {
    std::vector<xxlplayer::Tile> tiles;
    for (int i = 0; i < static_cast<int>(d.nodes().size()); ++i) {
      const DumpNode& n = d.at(i);
      if (n.cls == "XXL_Block" && !n.text.empty() && shown(d, i))
        tiles.push_back({n.tag, n.text, n.x, n.y});
    }
    xxlplayer::IdiomBook::Pick pick;
    if (!idioms_.findOnBoard(tiles, {}, pick)) return std::nullopt;
    // The pick holds indices into the tiles collected above, and the taps follow its order, since
    // the same tiles in another order are a miss.
    for (int k : pick.tiles) s.lines.push_back(tap(tiles[k].x, tiles[k].y));
    s.lines.push_back("wait 0.5");
    return s;
  }
  if (screen == "TZ_GameLayer") {
    s.lines = {tap(645, 165), "wait 0.3"};  // the tip: the selected cell's letter, for coins
    return s;
  }
  if (screen == "GameLayer") {
    std::vector<Tile> board;
    // The grid is rebuilt from positions alone. Rounding lets boxes of one column or row share a
    // value, and the sets leave those values sorted and without repeats.
    std::set<long> xs, ys;
    for (int i = 0; i < static_cast<int>(d.nodes().size()); ++i) {
      const DumpNode& n = d.at(i);
      if (n.cls != "Box" || !shown(d, i)) continue;
      Tile t{n.image, n.x, n.y};
      for (int c : n.children) t.locked = t.locked || d.at(c).image == "ok_state.png";
      xs.insert(std::lround(n.x));
      ys.insert(std::lround(n.y));
      board.push_back(t);
    }
    if (board.empty()) return std::nullopt;
    // The board is a shuffled verse, so both sides are sorted before they are compared: equal
    // lists mean the same characters with the same repeats. The number of lines must match the
    // number of rows as well, or the target cells worked out below would not fit the board.
    std::vector<std::string> chars;
    for (const Tile& t : board) chars.push_back(t.zi);
    std::sort(chars.begin(), chars.end());
    const pplplayer::Verse* verse = nullptr;
    for (int c = 1; c <= pplplayer::VerseBook::kChapters && !verse; ++c)
      for (const pplplayer::Verse& v : verses_.chapter(c)) {
        std::vector<std::string> all;
        for (const auto& line : v.lines) all.insert(all.end(), line.begin(), line.end());
        std::sort(all.begin(), all.end());
        if (all == chars && v.lines.size() == ys.size()) {
          verse = &v;
          break;
        }
      }
    if (!verse) return std::nullopt;
    const std::vector<long> colX(xs.begin(), xs.end()), rowY(ys.begin(), ys.end());
    std::map<std::pair<int, int>, std::string> want;
    const int lines = static_cast<int>(verse->lines.size());
    for (int i = 0; i < lines; ++i)
      for (size_t j = 0; j < verse->lines[i].size(); ++j)
        want[{static_cast<int>(j), lines - 1 - i}] = verse->lines[i][j];
    for (Tile& t : board) {
      // The rank of a position is its index: with columns at 100, 200 and 300, a box at 200 gets
      // column 1. The same rounding as above makes the search hit an exact value.
      t.col = static_cast<int>(std::lower_bound(colX.begin(), colX.end(), std::lround(t.x)) -
                               colX.begin());
      t.row = static_cast<int>(std::lower_bound(rowY.begin(), rowY.end(), std::lround(t.y)) -
                               rowY.begin());
    }
    auto wrong = [&](const Tile& t) { return !t.locked && t.zi != want[{t.col, t.row}]; };
    // A move pairs a misplaced box with another misplaced box carrying the character its cell
    // wants, so a swap puts at least one of them right and disturbs no correct one. Two boxes that
    // fix each other are listed in both orders.
    std::vector<std::pair<const Tile*, const Tile*>> moves;
    for (const Tile& t : board)
      for (const Tile& u : board)
        if (&t != &u && wrong(t) && wrong(u) && u.zi == want[{t.col, t.row}])
          moves.push_back({&t, &u});
    if (moves.empty()) return std::nullopt;
    const auto [a, b] = moves[rng() % moves.size()];
    s.lines = {tap(a->x, a->y), tap(b->x, b->y), "wait 0.8"};
    return s;
  }
  return std::nullopt;
}

Step Monkey::nextStep(std::mt19937_64& rng, const SceneDump& d) {
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto pick = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng);
  };
  const std::string screen = d.screen();
  const bool playing =
      screen == "XXL_GameLayer" || screen == "GameLayer" || screen == "TZ_GameLayer";
  Step s;
  // One roll is compared with rising limits, and a band that cannot deliver falls through to the
  // next. A roll of 0.5 aims at a target, but with no target shown it becomes a blind tap, because
  // 0.5 is also below 0.82.
  const double roll = pick(0, 1);
  if (roll < (playing ? 0.25 : 0.12)) {
    if (auto right = rightMove(rng, d)) return *right;
  }
  if (roll < 0.30 && screen != "StartLayer" && chance(0.2)) {
    // Only the settling wait is put into the lines. The key press itself is sent by run, which
    // needs one dump before it and one after it to compare.
    s.backCheck = true;
    s.lines = {"wait 0.6"};
    return s;
  }
  if (roll < 0.75) {
    std::vector<int> targets;
    for (int i = 0; i < static_cast<int>(d.nodes().size()); ++i)
      if (kTargets.count(d.at(i).cls) && shown(d, i)) targets.push_back(i);
    if (!targets.empty()) {
      // The few units of jitter keep taps from landing on the exact same point of a target.
      const auto [x, y] = aim(d.at(targets[rng() % targets.size()]));
      s.lines = {tap(x + pick(-6, 6), y + pick(-6, 6))};
      // A quick second tap on the same spot: what a double press of a button does.
      if (chance(0.15)) s.lines.push_back(s.lines.back());
      if (chance(0.5)) s.lines.push_back("wait " + num(pick(0.1, 1.5)));
      return s;
    }
  }
  if (roll < 0.82) {
    s.lines = {tap(pick(0, 720), pick(0, 1280))};
    return s;
  }
  if (roll < 0.88) {
    s.lines = {"drag " + num(pick(0, 720)) + " " + num(pick(0, 1280)) + " " + num(pick(0, 720)) +
               " " + num(pick(0, 1280)) + " " + num(pick(0.05, 0.8))};
    return s;
  }
  if (roll < 0.94) {
    static const char* keys[] = {"back", "back",  "left", "right", "up",
                                 "down", "enter", "tab",  "space", "backspace"};
    if (screen == "TZ_GameLayer" && chance(0.6))
      s.lines = {std::string("key ") + static_cast<char>('A' + rng() % 26)};
    else
      s.lines = {std::string("key ") + keys[rng() % std::size(keys)]};
    return s;
  }
  s.lines = {"wait " + num(chance(0.2) ? pick(3, 8) : pick(0.1, 2.5))};
  return s;
}

// --- running ------------------------------------------------------------------

namespace {

// Starting stores: a fresh game, one rich in coins (so tips and hints carry play to wins), and
// one well into every game.
void seedStore(const std::string& db, uint64_t seed) {
  std::string sql;
  switch (seed % 3) {
    // No file is made for these seeds, and readStored takes that as an empty store. The choice
    // depends on the seed alone, so a replay starts from the same store: seed 7 leaves 1 and gets
    // the coins.
    case 0:
      return;
    case 1:
      sql = "INSERT INTO settings VALUES('All_Score', 'i', 100000);";
      break;
    default:
      // These values have to satisfy checkProgress themselves, because they are the baseline for
      // the first step. No stars are given, so the chapter sums agree at zero.
      sql =
          "INSERT INTO settings VALUES('All_Score', 'i', 5000), ('XXL_PASSNUM', 'i', 30),"
          "('TZ_PASSNUM', 'i', 40), ('Kestro_Data_Existed', 'b', 1),"
          "('1_EnableQuestionNum', 'i', 20), ('2_EnableQuestionNum', 'i', 3);";
  }
  sqlite3* h = nullptr;
  sqlite3_open(db.c_str(), &h);
  sqlite3_exec(
      h,
      ("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);" + sql)
          .c_str(),
      nullptr, nullptr, nullptr);
  sqlite3_close(h);
}

// The sanitizer options the monkey was started with, plus `option`.
void addOption(const char* var, const std::string& option) {
  // The first value seen is remembered, so later calls build on it rather than on their own
  // result. Without this, the many replays of one shrink would pile up log paths; now "a=1"
  // becomes "a=1:log_path=..." with the newest path alone.
  static std::map<std::string, std::string> original;
  if (!original.count(var)) {
    const char* was = std::getenv(var);
    original[var] = was ? was : "";
  }
  const std::string& was = original[var];
  const std::string v = was.empty() ? option : was + ":" + option;
  setenv(var, v.c_str(), 1);
}

// The sanitizers' reports of this run, if any.
std::string reportsIn(const std::string& dir) {
  std::string out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::ifstream in(e.path());
    std::string text{std::istreambuf_iterator<char>(in), {}};
    if (!text.empty()) out += text;
  }
  return out;
}

}  // namespace

// With given steps it replays exactly those, and steps and until are ignored; otherwise it invents
// steps up to the count or the deadline. It stops at the first finding, whose step is an index
// into made.
Finding Monkey::run(uint64_t seed, const std::vector<Step>* given, size_t steps, double until,
                    std::vector<Step>& made) {
  made.clear();
  const std::string dir = xxlplayer::makeTempDir("pelnor-monkey");
  if (dir.empty()) return {"cannot make a data directory", 0};
  const std::string db = dir + "/settings.db";
  const std::string logs = dir + "/sanitizer";
  fs::create_directories(logs);
  seedStore(db, seed);
  for (const char* var : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    addOption(var, "log_path=" + logs + "/report");

  Finding found;
  Stored before, stored;
  std::string error;
  readStored(db, before, error);
  xxlplayer::GameProcess game;
  game.timeoutSeconds = setup_.timeoutSeconds;
  SceneDump scene, after;
  std::mt19937_64 rng(seed);
  const std::vector<std::string> args = {"--headless",  "--seed",   std::to_string(1000 + seed),
                                         "--data-dir",  dir,        "--assets",
                                         setup_.assets, "--script", "-"};
  // The first dump is needed before the loop, as a step is chosen from the scene on show. A
  // failure here sets found, which skips the loop.
  if (!game.start(setup_.pelnor, args, error)) {
    found = {"the game did not start: " + error, 0};
  } else if (!game.dump({"wait 0.1"}, scene, error)) {
    found = {"the game did not answer: " + error + " (" + game.endReason() + ")", 0};
  }
  for (size_t i = 0; !found && (given ? i < given->size() : i < steps && now() < until); ++i) {
    seen_.insert(scene.screen());
    for (const DumpNode& n : scene.nodes())
      if (endsWith(n.cls, "DlgLayer")) seen_.insert(n.cls);
    // Recorded before it is sent, so a step that brings the game down is part of the list to be
    // replayed.
    made.push_back(given ? (*given)[i] : nextStep(rng, scene));
    const Step& step = made.back();
    if (!game.dump(step.lines, scene, error)) {
      found = {"the game stopped answering: " + error + " (" + game.endReason() + ")", i};
      break;
    }
    if (step.backCheck) {
      if (!game.dump({"key back", "wait 1"}, after, error)) {
        found = {"the game stopped answering: " + error + " (" + game.endReason() + ")", i};
        break;
      }
      if (signature(after) == signature(scene))
        found = {"the back key led nowhere on " + signature(scene), i};
      // The key has changed the scene, so the next step must be chosen from what is there now.
      scene = std::move(after);
    }
    if (!readStored(db, stored, error)) {
      found = {error, i};
      break;
    }
    if (!found) {
      const std::string wrong = checkProgress(before, stored);
      if (!wrong.empty()) found = {wrong, i};
    }
    // Each step is compared with the one before it, not with the start: a level going from 3 to 5
    // and then to 4 is caught although 4 is still above 3.
    before = stored;
  }
  // Findings made after the loop belong to no particular step and are put on the last one. The
  // empty case is handled apart because 0 - 1 would wrap.
  const size_t last = made.empty() ? 0 : made.size() - 1;
  reached_ = before;
  // The game has to end before the reports and the store are examined: leaks are reported at exit,
  // and the store may still be written to until then.
  const int status = game.finish();
  if (!found && status != 0) found = {"the game ended with " + game.endReason(), last};
  const std::string reports = reportsIn(logs);
  if (!found && !reports.empty()) found = {"a sanitizer report:\n" + reports, last};
  if (!found && fs::exists(db)) {
    const std::string check = integrityOf(db);
    if (check != "ok") found = {"the store's integrity check says: " + check, last};
  }
  std::error_code ec;
  // The directory stays only when an invented run fails, so its store and reports can be looked
  // at. Replays remove theirs whatever they find, since shrinking makes a great many.
  if (!found || given) fs::remove_all(dir, ec);
  return found;
}

Finding Monkey::play(uint64_t seed, size_t steps, double until, std::vector<Step>& made) {
  return run(seed, nullptr, steps, until, made);
}

Finding Monkey::replay(uint64_t seed, const std::vector<Step>& steps) {
  std::vector<Step> made;
  return run(seed, &steps, 0, 0, made);
}

// Steps are replaced only by a shorter list that was replayed and failed in the same way, so the
// result is at worst the list passed in. The time limit is looked at between replays, and a replay
// under way is finished.
std::vector<Step> Monkey::shrink(uint64_t seed, std::vector<Step> steps, const Finding& found,
                                 double seconds) {
  const double until = now() + seconds;
  // The same kind of failure: the first words of what was found.
  const std::string kind = found.what.substr(0, found.what.find_first_of("0123456789\n"));
  auto fails = [&](const std::vector<Step>& s) {
    // The kind ends at the first digit or line break, so "XXL_PASSNUM went back from 5 to 4" also
    // matches a fall from 9 to 8, as the numbers may differ once steps are left out.
    Finding f = replay(seed, s);
    return f && f.what.rfind(kind, 0) == 0;
  };
  if (found.step + 1 < steps.size()) {
    // Steps after the failing one cannot matter to it, while the failing one must stay, hence the
    // + 1: a finding at step 4 keeps five steps.
    std::vector<Step> cut(steps.begin(), steps.begin() + static_cast<long>(found.step) + 1);
    if (fails(cut)) steps = std::move(cut);
  }
  // Leave out ever smaller runs of steps while the failure stays.
  for (size_t chunk = std::max<size_t>(1, steps.size() / 2); now() < until; chunk /= 2) {
    // The position moves on only when leaving the run out loses the failure. After a success the
    // following steps have slid into the same place and are tried next.
    for (size_t at = 0; at < steps.size() && now() < until;) {
      std::vector<Step> fewer = steps;
      fewer.erase(fewer.begin() + static_cast<long>(at),
                  fewer.begin() + static_cast<long>(std::min(steps.size(), at + chunk)));
      if (!fewer.empty() && fails(fewer))
        steps = std::move(fewer);
      else
        at += chunk;
    }
    // Leaving here keeps chunk from being halved to 0, with which nothing would be removed and the
    // position would not advance.
    if (chunk == 1) break;
  }
  return steps;
}

std::string scriptOf(const std::vector<Step>& steps) {
  std::ostringstream out;
  for (const Step& s : steps) {
    for (const std::string& l : s.lines) out << l << "\n";
    // The key and the wait are the ones run sends by itself for a back check, so the written
    // script takes the game through the same input.
    if (s.backCheck) out << "# the back key must lead somewhere\nkey back\nwait 1\n";
  }
  return out.str();
}

}  // namespace monkey
