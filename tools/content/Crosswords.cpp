// Builds the crossword files from idioms.tsv: crosswords 1..100 into the first file, 101..200
// into the second, each a connected set of idioms laid across and down a 10 x 10 grid, crossing
// where they share a character. Early chapters get fewer idioms, drawn from the most common ones;
// the idioms used least so far are preferred, so the whole set gets played. A fixed seed makes
// every build the same.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "Builders.h"
#include "Checks.h"
#include "Notices.h"
#include "PlistOut.h"
#include "Tsv.h"

namespace content {

namespace {

constexpr int kGrid = 10;
constexpr int kLen = 4;
constexpr int kCrosswords = 200;
constexpr int kPerFile = 100;
// The play layer copies a meaning into a 400-byte buffer with its terminating zero.
constexpr size_t kMeanLimit = 400;
// Crosswords per chapter and the idiom count of the chapter's first and last crossword.
struct ChapterPlan {
  int crosswords, fewest, most;
};
constexpr ChapterPlan kChapters[] = {{4, 3, 4},  {8, 4, 4},  {12, 4, 5}, {12, 5, 5}, {12, 5, 6},
                                     {24, 6, 6}, {28, 6, 7}, {28, 7, 7}, {36, 7, 8}, {36, 8, 9}};
// How many of the most common idioms the first crossword draws from; the pool grows evenly to the
// whole set at crossword kWholePoolAt, so the rarer idioms still have many crosswords to land in.
constexpr size_t kFirstPool = 60;
constexpr int kWholePoolAt = 140;
// How many of the most common idioms the last crossword leaves out.
constexpr size_t kLateFloor = 100;
constexpr unsigned kSeed = 20260101;
constexpr size_t kAttempts = 400;
// Complete crosswords to compare before taking the best of them.
constexpr int kEnough = 12;
// What the easiest idiom of the pool costs over the hardest, against 100 for each earlier use.
constexpr long long kRankWeight = 80;

struct Idiom {
  std::array<std::string, kLen> chars;
  std::string term, sm, mean;
  long long rank = 0;
};

// The keyboard letter of a pinyin syllable's first sound, tone mark dropped; 0 when there is none.
char initialOf(const std::string& syllable) {
  if (syllable.empty()) return 0;
  const auto c = static_cast<unsigned char>(syllable[0]);
  if (c < 0x80) return std::isalpha(c) ? static_cast<char>(std::toupper(c)) : 0;
  static const std::pair<const char*, char> kToned[] = {
      {"ā", 'A'}, {"á", 'A'}, {"ǎ", 'A'}, {"à", 'A'}, {"ē", 'E'}, {"é", 'E'},
      {"ě", 'E'}, {"è", 'E'}, {"ō", 'O'}, {"ó", 'O'}, {"ǒ", 'O'}, {"ò", 'O'},
      {"Ā", 'A'}, {"Á", 'A'}, {"Ǎ", 'A'}, {"À", 'A'}, {"Ē", 'E'}, {"É", 'E'},
      {"Ě", 'E'}, {"È", 'E'}, {"Ō", 'O'}, {"Ó", 'O'}, {"Ǒ", 'O'}, {"Ò", 'O'}};
  for (const auto& [mark, letter] : kToned)
    if (syllable.rfind(mark, 0) == 0) return letter;
  return 0;
}

// "YXYY" for "yī xīn yī yì"; nullopt unless there are exactly four syllables with initials.
std::optional<std::string> initials(const std::string& pinyin) {
  std::istringstream in(pinyin);
  std::string syllable, out;
  while (in >> syllable) {
    const char c = initialOf(syllable);
    if (!c) return std::nullopt;
    out += c;
  }
  if (out.size() != kLen) return std::nullopt;
  return out;
}

std::vector<Idiom> readIdioms(const TsvFile& tsv) {
  std::vector<Idiom> out;
  std::set<std::string> known;
  for (const TsvRow& r : tsv.rows) {
    const std::string& cy = r["chengyu"];
    const auto sm = initials(r["pinyin"]);
    const auto rank = parseNumber(r["rank"]);
    std::string bad;
    if (!isIdiom(cy))
      bad = "\"" + cy + "\" is not four Chinese characters";
    else if (!sm)
      bad = cy + ": the pinyin is not four syllables with initials";
    else if (r["meaning"].empty() || r["meaning"].size() >= kMeanLimit)
      bad = cy + ": the meaning is empty or 400 bytes or longer";
    else if (!rank)
      bad = cy + ": the rank is not a number";
    else if (!known.insert(cy).second)
      bad = cy + " appears twice";
    if (!bad.empty()) {
      reportBadRow(tsv.path, r.line, bad);
      continue;
    }
    Idiom id;
    for (int k = 0; k < kLen; ++k) id.chars[k] = cy.substr(3 * k, 3);
    id.term = cy;
    id.sm = *sm;
    id.mean = r["meaning"];
    id.rank = *rank;
    out.push_back(std::move(id));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Idiom& a, const Idiom& b) { return a.rank < b.rank; });
  return out;
}

struct Placement {
  int idiom = 0;
  int x = 0, y = 0;  // the first character's cell
  bool down = false;
};

// An idiom across reads to the right; one down reads towards row 0, the bottom of the screen.
int cellX(const Placement& p, int k) { return p.down ? p.x : p.x + k; }
int cellY(const Placement& p, int k) { return p.down ? p.y - k : p.y; }

class Board {
 public:
  struct Fit {
    int crossings = 0;
    int mismatches = 0;  // shared cells whose two idioms give different initials
  };

  bool taken(int x, int y) const {
    return x >= 0 && x < kGrid && y >= 0 && y < kGrid && !cells_[x][y].ch.empty();
  }

  // Whether the idiom can go at p. `tidy` also keeps its unshared cells clear of side-by-side
  // neighbours, so that no run of characters appears that isn't one of the idioms.
  std::optional<Fit> fit(const Idiom& id, const Placement& p, bool tidy) const {
    const int dx = p.down ? 0 : 1, dy = p.down ? -1 : 0;
    if (taken(p.x - dx, p.y - dy) || taken(p.x + kLen * dx, p.y + kLen * dy)) return std::nullopt;
    Fit f;
    for (int k = 0; k < kLen; ++k) {
      const int x = cellX(p, k), y = cellY(p, k);
      if (x < 0 || x >= kGrid || y < 0 || y >= kGrid) return std::nullopt;
      const Cell& c = cells_[x][y];
      if (!c.ch.empty()) {
        if (c.ch != id.chars[k] || (p.down ? c.down : c.across)) return std::nullopt;
        ++f.crossings;
        f.mismatches += c.letter != id.sm[k];
      } else if (tidy && (taken(x + dy, y + dx) || taken(x - dy, y - dx))) {
        return std::nullopt;
      }
    }
    return f;
  }

  void place(const Idiom& id, const Placement& p) {
    for (int k = 0; k < kLen; ++k) {
      Cell& c = cells_[cellX(p, k)][cellY(p, k)];
      if (c.ch.empty()) {
        c.ch = id.chars[k];
        c.letter = id.sm[k];
      }
      (p.down ? c.down : c.across) = true;
    }
  }

  bool shared(int x, int y) const { return cells_[x][y].across && cells_[x][y].down; }

 private:
  struct Cell {
    std::string ch;
    char letter = 0;  // the initial of the idiom placed first
    bool across = false, down = false;
  };
  // Default-initialised on purpose: clang 14 crashes on a value-initialiser here, and every
  // field of a Cell carries its own initialiser anyway.
  std::array<std::array<Cell, kGrid>, kGrid> cells_;
};

// The idioms a crossword draws from: indexes lo..hi-1 of the set in rank order.
struct Pool {
  size_t lo = 0, hi = 0;
  size_t size() const { return hi - lo; }
  bool has(int i) const { return static_cast<size_t>(i) >= lo && static_cast<size_t>(i) < hi; }
};

struct Layout {
  std::vector<Placement> placed;
  int mismatches = 0;
};

class Generator {
  struct Candidate {
    long long score;
    Placement at;
    int mismatches;
  };

 public:
  explicit Generator(const std::vector<Idiom>& idioms)
      : idioms_(idioms), uses_(idioms.size(), 0), rng_(kSeed) {
    for (size_t i = 0; i < idioms.size(); ++i)
      for (int k = 0; k < kLen; ++k)
        byChar_[idioms[i].chars[k]].push_back({static_cast<int>(i), k});
  }

  // A crossword of `count` idioms from the pool, widening the pool when its idioms can't make
  // one and allowing side-by-side characters only when the whole set can't make a tidy one;
  // fewer idioms only when even that fails.
  Layout build(int count, Pool pool) {
    Layout best;
    for (bool tidy : {true, false}) {
      Pool p = pool;
      int complete = 0;
      for (;;) {
        p.hi = std::min(p.hi, idioms_.size());
        for (int seed : seeds(p)) {
          Layout l = attempt(seed, count, p, tidy);
          if (betterThan(l, best)) best = l;
          if (static_cast<int>(l.placed.size()) == count && ++complete == kEnough) break;
        }
        if (static_cast<int>(best.placed.size()) == count || p.size() == idioms_.size()) break;
        if (p.lo > 0)
          p.lo = 0;
        else
          p.hi *= 2;
      }
      if (static_cast<int>(best.placed.size()) == count) break;
    }
    for (const Placement& p : best.placed) ++uses_[p.idiom];
    return best;
  }

  int uses(size_t idiom) const { return uses_[idiom]; }

 private:
  // More idioms first; then idioms used less so far and fewer polyphonic crossings.
  bool betterThan(const Layout& a, const Layout& b) const {
    if (a.placed.size() != b.placed.size()) return a.placed.size() > b.placed.size();
    return cost(a) < cost(b);
  }
  long long cost(const Layout& l) const {
    long long c = l.mismatches * 300LL;
    for (const Placement& p : l.placed) c += useCost(p.idiom);
    return c;
  }

  // An idiom not in any crossword yet costs much less than one used once, so rarely fitting ones
  // get in wherever they can.
  long long useCost(int idiom) const {
    return uses_[idiom] == 0 ? 0 : 100LL + uses_[idiom] * 100LL;
  }

  unsigned roll(unsigned n) { return static_cast<unsigned>(rng_() % n); }

  // First idioms to build from: half of them the least used of the pool (ties in a random
  // order; a small pool comes round again), half any of the pool, since the least used are often
  // the ones with few characters in common with others.
  std::vector<int> seeds(Pool pool) {
    std::vector<std::pair<long long, int>> order;
    for (size_t i = pool.lo; i < pool.hi; ++i)
      order.push_back({uses_[i] * 1000000LL + roll(1000000), static_cast<int>(i)});
    std::sort(order.begin(), order.end());
    std::vector<int> out;
    for (size_t i = 0; i < kAttempts; ++i)
      out.push_back(i % 2 ? static_cast<int>(pool.lo + roll(static_cast<unsigned>(pool.size())))
                          : order[i / 2 % order.size()].second);
    return out;
  }

  Layout attempt(int seed, int count, Pool pool, bool tidy) {
    Board board;
    Layout l;
    std::set<int> used;
    Placement first{seed, 0, 0, roll(2) == 1};
    first.x = first.down ? 3 + static_cast<int>(roll(4)) : 1 + static_cast<int>(roll(3));
    first.y = first.down ? 6 + static_cast<int>(roll(3)) : 3 + static_cast<int>(roll(4));
    board.place(idioms_[seed], first);
    l.placed.push_back(first);
    used.insert(seed);
    while (static_cast<int>(l.placed.size()) < count) {
      std::vector<Candidate> found;
      for (const Placement& on : l.placed) {
        for (int k = 0; k < kLen; ++k) {
          const int x = cellX(on, k), y = cellY(on, k);
          if (board.shared(x, y)) continue;
          for (const auto& [j, m] : byChar_[idioms_[on.idiom].chars[k]]) {
            if (!pool.has(j) || used.count(j)) continue;
            const Placement q{j, on.down ? x - m : x, on.down ? y : y + m, !on.down};
            const auto f = board.fit(idioms_[j], q, tidy);
            if (f) found.push_back({placementScore(q, *f, pool), q, f->mismatches});
          }
        }
      }
      if (found.empty()) break;
      // One of the best few, so that a retry from the same first idiom can take another path.
      const size_t few = std::min<size_t>(found.size(), 3);
      std::partial_sort(found.begin(), found.begin() + few, found.end(),
                        [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
      const Candidate& pick = found[roll(static_cast<unsigned>(few))];
      board.place(idioms_[pick.at.idiom], pick.at);
      l.placed.push_back(pick.at);
      l.mismatches += pick.mismatches;
      used.insert(pick.at.idiom);
    }
    return l;
  }

  // Lower is better: idioms used less, crossings with one initial, several crossings at once,
  // idioms from the harder end of the pool (the pool itself keeps early crosswords easy, and its
  // newest idioms are the ones not used yet) and a compact grid, with a little chance for variety.
  long long placementScore(const Placement& q, const Board::Fit& f, Pool pool) {
    const double cx = (cellX(q, 0) + cellX(q, kLen - 1)) / 2.0 - 4.5;
    const double cy = (cellY(q, 0) + cellY(q, kLen - 1)) / 2.0 - 4.5;
    const long long spread = static_cast<long long>(3 * (std::abs(cx) + std::abs(cy)));
    return useCost(q.idiom) + f.mismatches * 300LL - (f.crossings - 1) * 20LL +
           static_cast<long long>(pool.hi - 1 - q.idiom) * kRankWeight /
               static_cast<long long>(pool.size()) +
           spread + roll(16);
  }

  const std::vector<Idiom>& idioms_;
  std::vector<int> uses_;
  std::map<std::string, std::vector<std::pair<int, int>>> byChar_;  // character -> (idiom, index)
  std::mt19937 rng_;  // its raw output is fixed by the standard, so every build is the same
};

// The most common idioms first; from crossword kWholePoolAt the whole set, and after it the most
// common ones drop out again, so the last chapters are the hardest.
Pool poolOf(int p, size_t idioms) {
  const size_t rest = idioms - std::min(idioms, kFirstPool);
  Pool pool;
  pool.hi = kFirstPool + rest * std::min(p - 1, kWholePoolAt - 1) / (kWholePoolAt - 1);
  if (p > kWholePoolAt)
    pool.lo = std::min(idioms / 2, kLateFloor * (p - kWholePoolAt) / (kCrosswords - kWholePoolAt));
  return pool;
}

std::string positions(const Placement& p) {
  std::string s;
  for (int k = 0; k < kLen; ++k) {
    if (k) s += ';';
    s += std::to_string(cellX(p, k)) + "," + std::to_string(cellY(p, k));
  }
  return s;
}

}  // namespace

int buildCrosswords(const std::string& idiomsPath, const std::string& first,
                    const std::string& second) {
  auto tsv = readTsv(idiomsPath, {"chengyu", "pinyin", "meaning", "rank"});
  if (!tsv) return 1;
  const std::vector<Idiom> idioms = readIdioms(*tsv);
  if (idioms.empty()) {
    std::fprintf(stderr, "%s: no usable idiom, no crossword can be built\n", idiomsPath.c_str());
    return 1;
  }
  Generator gen(idioms);
  std::vector<std::pair<std::string, std::string>> out[2];
  int p = 0, shortOnes = 0;
  std::string firstShort;
  for (const ChapterPlan& ch : kChapters) {
    for (int i = 0; i < ch.crosswords; ++i) {
      ++p;
      const int count = ch.fewest + (ch.most - ch.fewest + 1) * i / ch.crosswords;
      const Layout l = gen.build(count, poolOf(p, idioms.size()));
      if (static_cast<int>(l.placed.size()) < count && shortOnes++ == 0)
        firstShort = "crossword " + std::to_string(p) + " has " + std::to_string(l.placed.size()) +
                     " of " + std::to_string(count);
      auto& dic = out[p > kPerFile];
      const std::string n = std::to_string(p);
      dic.emplace_back("ciNum" + n, std::to_string(l.placed.size()));
      for (size_t k = 0; k < l.placed.size(); ++k) {
        const Placement& q = l.placed[k];
        const Idiom& id = idioms[q.idiom];
        const std::string key = n + "_" + std::to_string(k + 1);
        dic.emplace_back("term" + key, id.term);
        dic.emplace_back("mean" + key, id.mean);
        dic.emplace_back("pos" + key, positions(q));
        dic.emplace_back("ori" + key, q.down ? "1" : "0");
        dic.emplace_back("sm" + key, id.sm);
      }
    }
  }
  if (shortOnes)
    std::fprintf(stderr, "%s: %d crosswords have fewer idioms than planned (%s)\n",
                 idiomsPath.c_str(), shortOnes, firstShort.c_str());
  // Idioms with few characters in common with the others can miss out; worth knowing, not fatal.
  size_t unused = 0;
  std::string some;
  for (size_t i = 0; i < idioms.size(); ++i) {
    if (gen.uses(i) > 0) continue;
    if (++unused <= 5) some += (some.empty() ? "" : " ") + idioms[i].term;
  }
  if (unused)
    std::fprintf(stderr, "%s: %zu idioms are in no crossword (%s%s)\n", idiomsPath.c_str(), unused,
                 some.c_str(), unused > 5 ? " ..." : "");
  const bool ok = writeStringDictionary(first, out[0], kCrosswordNotice) &&
                  writeStringDictionary(second, out[1], kCrosswordNotice);
  return ok ? 0 : 1;
}

}  // namespace content
