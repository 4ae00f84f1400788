// Checks a crossword dictionary the way the crossword layer will read it.
#include "tests/game/tz/CrosswordCheck.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <set>
#include <sstream>

#include "tests/game/ContentText.h"

namespace tzcheck {

namespace {

using contenttext::readFile;
using contenttext::split;

// Checks run in two stages that share one list of faults: readIdiom tests an entry by itself, and
// crosswordFaults compares idioms with one another only when no entry failed, because that part
// indexes four cells and slices twelve-byte terms without testing them. Faults are collected as
// text, so one run can name several. readSource supplies the table of expected initials, while
// text and number turn dictionary entries into values, or into a null or -1 that the checks
// report.
constexpr size_t kMeanLimit = 400;

// The letter the keyboard offers for a syllable: its first letter, tone mark dropped.
char initialOf(const std::string& syllable) {
  // No entries for i, u or ü are needed, since no pinyin syllable starts with them; "èr" matches è
  // and gives 'E'.
  static const std::pair<std::string, char> kToned[] = {
      {"ā", 'A'}, {"á", 'A'}, {"ǎ", 'A'}, {"à", 'A'}, {"ē", 'E'}, {"é", 'E'},
      {"ě", 'E'}, {"è", 'E'}, {"ō", 'O'}, {"ó", 'O'}, {"ǒ", 'O'}, {"ò", 'O'}};
  if (syllable.empty()) return '?';
  if (syllable[0] >= 'a' && syllable[0] <= 'z') return static_cast<char>(syllable[0] - 'a' + 'A');
  for (const auto& [mark, letter] : kToned)
    if (syllable.compare(0, mark.size(), mark) == 0) return letter;
  return '?';
}

// The layer cuts a term into 3-byte pieces, so each must be one whole character.
bool fourThreeByteChars(const std::string& s) {
  if (s.size() != 12) return false;
  for (size_t i = 0; i < s.size(); i += 3) {
    const auto b0 = static_cast<unsigned char>(s[i]), b1 = static_cast<unsigned char>(s[i + 1]),
               b2 = static_cast<unsigned char>(s[i + 2]);
    // A lead byte E0 to EF followed by two bytes 80 to BF; 心, E5 BF 83, passes.
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
  }
  return true;
}

struct Cell {
  int x, y;
  bool operator<(const Cell& o) const { return x != o.x ? x < o.x : y < o.y; }
};

struct Idiom {
  std::string term, sm;
  bool down = false;
  std::vector<Cell> cells;
};

// Reads idiom n of crossword p; adds what is wrong with it to `faults`.
Idiom readIdiom(const eng::ValueMap& dic, int p, int n, const Source& source,
                std::vector<std::string>& faults) {
  Idiom id;
  const std::string key = std::to_string(p) + "_" + std::to_string(n);
  auto fault = [&](const std::string& what) { faults.push_back("idiom " + key + ": " + what); };
  const std::string* term = text(dic, "term" + key);
  const std::string* mean = text(dic, "mean" + key);
  const std::string* pos = text(dic, "pos" + key);
  const std::string* ori = text(dic, "ori" + key);
  const std::string* sm = text(dic, "sm" + key);
  if (!term || !mean || !pos || !ori || !sm) {
    fault("a key is missing");
    return id;
  }
  id.term = *term;
  id.sm = *sm;
  id.down = *ori == "1";
  if (!fourThreeByteChars(*term)) fault("term \"" + *term + "\" is not four 3-byte characters");
  if (sm->size() != 4 ||
      !std::all_of(sm->begin(), sm->end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    fault("sm \"" + *sm + "\" is not four keyboard letters");
  if (mean->empty() || mean->size() >= kMeanLimit) fault("meaning empty or 400 bytes or more");
  if (*ori != "0" && *ori != "1") fault("ori is \"" + *ori + "\"");
  auto known = source.find(*term);
  if (known == source.end())
    fault(*term + " is not in the idiom file");
  else if (*sm != known->second.initials)
    fault("sm " + *sm + " where the pinyin gives " + known->second.initials);
  for (const std::string& pair : split(*pos, ';')) {
    const auto xy = split(pair, ',');
    // A pair without exactly two parts, or a part that isn't a number, becomes -1 and fails the
    // range test.
    const int x = xy.size() == 2 ? number(xy[0]) : -1, y = xy.size() == 2 ? number(xy[1]) : -1;
    if (x < 0 || x > 9 || y < 0 || y > 9) {
      fault("position \"" + pair + "\" is not a cell of the grid");
      return id;
    }
    id.cells.push_back({x, y});
  }
  if (id.cells.size() != 4) fault("pos has " + std::to_string(id.cells.size()) + " cells");
  for (size_t k = 1; k < id.cells.size(); ++k) {
    const Cell& a = id.cells[k - 1];
    const Cell& b = id.cells[k];
    // Rows count upwards, so going down lowers y: 3,5 is followed by 3,4.
    const bool step = id.down ? b.x == a.x && b.y == a.y - 1 : b.y == a.y && b.x == a.x + 1;
    if (!step) fault("pos " + *pos + " does not run " + (id.down ? "down" : "across"));
  }
  return id;
}

}  // namespace

Source readSource(const std::string& idiomsTsv) {
  Source m;
  std::istringstream in(readFile(idiomsTsv));
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto cols = split(line, '\t');
    // The first line that isn't blank or a comment is dropped as the header, whatever it holds;
    // later rows need five columns for cols[4].
    if (header || cols.size() < 5) {
      header = false;
      continue;
    }
    if (m.count(cols[0])) continue;  // the builder keeps an idiom's first row
    // initials is appended to, so without the test above a second row for 一心一意 would turn YXYY
    // into YXYYYXYY.
    SourceIdiom& id = m[cols[0]];
    for (const std::string& syl : split(cols[1], ' '))
      if (!syl.empty()) id.initials += initialOf(syl);
    id.rank = std::atoi(cols[4].c_str());
  }
  return m;
}

eng::ValueMap readDictionaryFile(const std::string& path) {
  return eng::plist::parseDictionary(readFile(path), path);
}

// An entry of another type reads as missing. The pointer refers into dic and must not outlive it.
const std::string* text(const eng::ValueMap& dic, const std::string& key) {
  auto it = dic.find(key);
  return it == dic.end() ? nullptr : std::get_if<std::string>(&it->second.v);
}

// from_chars stops at the first character it can't use, so "12a" fails the end test; empty and
// overflowing text fail too. A minus sign is accepted, so callers must reject negatives
// themselves.
int number(const std::string& s) {
  int v = -1;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() ? v : -1;
}

// Everything wrong with crossword p; empty when the layer can build and finish it.
std::vector<std::string> crosswordFaults(const eng::ValueMap& dic, int p, const Source& source,
                                         int* idiomCount) {
  std::vector<std::string> faults;
  const std::string* ciNum = text(dic, "ciNum" + std::to_string(p));
  // The caller gets this -1 through idiomCount, where a loop from 1 to the count then does
  // nothing.
  const int n = ciNum ? number(*ciNum) : -1;
  *idiomCount = n;
  if (n <= 0) return {"ciNum missing or not above 0"};

  std::vector<Idiom> idioms;
  for (int k = 1; k <= n; ++k) idioms.push_back(readIdiom(dic, p, k, source, faults));
  // From here on each idiom has four cells and a term of twelve bytes.
  if (!faults.empty()) return faults;

  std::set<std::string> terms;
  std::map<Cell, std::vector<std::pair<int, int>>> users;  // cell -> (idiom, character)
  for (int i = 0; i < n; ++i) {
    if (!terms.insert(idioms[i].term).second) faults.push_back(idioms[i].term + " twice");
    for (int k = 0; k < 4; ++k) users[idioms[i].cells[k]].push_back({i, k});
  }
  std::vector<int> group(n);
  std::iota(group.begin(), group.end(), 0);
  auto root = [&](int i) {
    while (group[i] != i) i = group[i];
    return i;
  };
  for (const auto& [cell, on] : users) {
    if (on.size() == 1) continue;
    const std::string at = std::to_string(cell.x) + "," + std::to_string(cell.y);
    // Where 一心一意 ends on the 意 of 意气风发, bytes 9 to 11 of the one term are compared with bytes 0 to
    // 2 of the other.
    const Idiom& a = idioms[on[0].first];
    const Idiom& b = idioms[on[1].first];
    if (on.size() > 2 || a.down == b.down)
      faults.push_back("cell " + at + " is in two idioms running the same way");
    else if (a.term.substr(3 * on[0].second, 3) != b.term.substr(3 * on[1].second, 3))
      faults.push_back("cell " + at + " holds two different characters");
    // Roots are joined rather than the idioms themselves, which would cut links made earlier.
    for (size_t u = 1; u < on.size(); ++u) group[root(on[u].first)] = root(on[0].first);
  }
  // An idiom that runs on into another one the same way would read as a longer run.
  for (const Idiom& id : idioms) {
    // Looks one cell before the start and one past the end: for an idiom across from 0,5 to 3,5
    // these are -1,5 and 4,5. users[c] adds an empty entry for an unused cell, which does no harm
    // now that the walk over users is finished.
    const int dx = id.down ? 0 : 1, dy = id.down ? -1 : 0;
    for (const Cell& c : {Cell{id.cells[0].x - dx, id.cells[0].y - dy},
                          Cell{id.cells[3].x + dx, id.cells[3].y + dy}})
      for (const auto& [other, k] : users[c])
        if (idioms[other].down == id.down)
          faults.push_back(id.term + " runs into " + idioms[other].term + " end to end");
  }
  for (int i = 1; i < n; ++i)
    if (root(i) != root(0)) faults.push_back(idioms[i].term + " is not connected to the rest");
  return faults;
}

}  // namespace tzcheck
