// The crossword model: building from the file, letters, solving, focus, saved strings, scoring.
#include "tz/TZ_Crossword.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "shell/Chapters.h"
#include "shell/Text.h"

namespace tz {

namespace {

// Null both when the key is absent and when its value is not a string. The pointer leads into
// `file`, so it is good only while that map lives unchanged. For p = 3 and n = 12, "term%d_%d"
// looks up "term3_12".
const std::string* textOf(const eng::ValueMap& file, const char* format, int p, int n) {
  char key[48];
  std::snprintf(key, sizeof key, format, p, n);
  auto it = file.find(key);
  if (it == file.end()) return nullptr;
  return std::get_if<std::string>(&it->second.v);
}

// A whole decimal number without sign or spaces; -1 otherwise.
int decimal(const std::string& s) {
  // Nine digits at most keeps the value at or below 999999999, so the sum below can't overflow a
  // 32-bit int.
  if (s.empty() || s.size() > 9) return -1;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::vector<std::string> split(const std::string& text, const char* separator) {
  std::vector<std::string> out;
  g_splitString(text, {separator}, out);
  return out;
}

struct Entry {
  std::string term, mean;
  bool ver = false;
  std::vector<std::pair<int, int>> pos;
  std::string sm;
};

// Empty when the entry is playable; otherwise why not.
std::string readEntry(const eng::ValueMap& file, int p, int n, Entry& e) {
  // Both arrays run in the same order, and the indices into v below depend on it: 0 term, 1 mean,
  // 2 pos, 3 ori, 4 sm. The first missing one ends the reading, so every v[k] is non-null after
  // the loop.
  const char* names[] = {"term", "mean", "pos", "ori", "sm"};
  const char* formats[] = {"term%d_%d", "mean%d_%d", "pos%d_%d", "ori%d_%d", "sm%d_%d"};
  const std::string* v[5];
  for (int k = 0; k < 5; ++k) {
    v[k] = textOf(file, formats[k], p, n);
    if (!v[k]) return std::string("no \"") + names[k] + "\" entry";
  }
  e.term = *v[0];
  e.mean = cutAtCharacter(*v[1], kMeanBytes);
  // Only the number 1 means down; any other text, even a malformed one, makes the idiom run across
  // instead of rejecting it.
  e.ver = decimal(*v[3]) == 1;
  e.sm = *v[4];
  if (!isWholeCharacters(e.term)) return "the term \"" + e.term + "\" is not whole characters";
  // The term was just checked to be whole 3-byte characters, so the division is exact: 12 bytes
  // are 4 characters. Letters and positions beyond that count are allowed and ignored.
  const size_t chars = e.term.size() / 3;
  if (e.sm.size() < chars) return "fewer letters than characters in \"" + e.sm + "\"";
  for (size_t i = 0; i < chars; ++i)
    if (e.sm[i] < 'A' || e.sm[i] > 'Z') return "the letters \"" + e.sm + "\" are not A to Z";
  std::vector<std::string> pairs = split(*v[2], ";");
  if (pairs.size() < chars) return "fewer positions than characters in \"" + *v[2] + "\"";
  for (size_t i = 0; i < chars; ++i) {
    std::vector<std::string> xy = split(pairs[i], ",");
    // A pair without exactly two parts, or with a part that is no plain number, becomes -1 and is
    // refused by the range check, which also keeps build() inside grid_.
    const int x = xy.size() == 2 ? decimal(xy[0]) : -1;
    const int y = xy.size() == 2 ? decimal(xy[1]) : -1;
    if (x < 0 || x >= kGridSize || y < 0 || y >= kGridSize)
      return "the position \"" + pairs[i] + "\" is off the 10 by 10 grid";
    e.pos.emplace_back(x, y);
  }
  return {};
}

}  // namespace

// Checks the bit patterns of 3-byte UTF-8: a lead byte 1110xxxx, then two bytes 10xxxxxx. 守 is E5
// AE 88, which passes; ASCII text fails on its first byte even when its length divides by 3.
bool isWholeCharacters(const std::string& text) {
  if (text.empty() || text.size() % 3 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 3) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    const auto b2 = static_cast<unsigned char>(text[i + 2]);
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
  }
  return true;
}

// Starts at byte limit - 1 and steps back while that byte continues a character, so the cut falls
// just before a lead byte. With limit 400 and 450 bytes of 3-byte characters, byte 399 is already
// a lead byte and 133 characters remain.
std::string cutAtCharacter(const std::string& text, size_t limit) {
  if (text.size() < limit) return text;
  size_t end = limit == 0 ? 0 : limit - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

Crossword::Crossword() {
  // grid_ has no initialiser of its own, and 0 is a valid cell index, so an empty position has to
  // be -1.
  for (auto& row : grid_) std::fill(std::begin(row), std::end(row), -1);
}

Crossword Crossword::build(const eng::ValueMap& file, int passNum, std::ostream& log) {
  Crossword c;
  c.passNum_ = passNum;
  char key[32];
  std::snprintf(key, sizeof key, "ciNum%d", passNum);
  auto it = file.find(key);
  // A missing count and a negative one both become 0, which skips the loop below and leaves a
  // crossword that can't be played.
  c.ciNum_ = it == file.end() ? 0 : std::max(0, it->second.asInt());
  // A count past what the grid can hold would only make the opening read (and report) entries
  // that cannot be there, and pay a reward on them.
  if (c.ciNum_ > kMaxIdioms) {
    log << "tz: crossword " << passNum << " claims " << c.ciNum_
        << " idioms; the grid holds at most " << kMaxIdioms << ", so only those are read\n";
    c.ciNum_ = kMaxIdioms;
  }
  // A run of idioms with the same fault is one line.
  std::string runWhy;
  int runFrom = 0;
  // Logs the pending run, which began at runFrom and ends at `last`, then clears runWhy to mark
  // that none is open. With no run open it does nothing, so it can be called freely.
  auto endRun = [&](int last) {
    if (runWhy.empty()) return;
    log << "tz: crossword " << passNum << ", idiom";
    if (last > runFrom)
      log << "s " << runFrom << " to " << last;
    else
      log << " " << runFrom;
    log << ": " << runWhy << (last > runFrom ? "; they are" : "; the idiom is") << " left out\n";
    runWhy.clear();
  };
  for (int n = 1; n <= c.ciNum_; ++n) {
    Entry e;
    const std::string why = readEntry(file, passNum, n, e);
    // Any change of reason closes the run before this idiom. If 3 and 4 share a fault and 5 is
    // playable, `why` is empty at 5 and the line names idioms 3 to 4. Reasons that quote differing
    // texts don't merge.
    if (why != runWhy) endRun(n - 1);
    if (!why.empty()) {
      if (runWhy.empty()) runFrom = n;
      runWhy = why;
      continue;
    }
    Idiom idiom;
    // The file's number is kept because entries left out shift the indices: with entry 2 missing,
    // entry 3 has index 1 but number 3. Saved records go by number, cell fathers by index.
    idiom.number = n;
    idiom.term = e.term;
    idiom.mean = e.mean;
    idiom.ver = e.ver;
    // The index this idiom will have after the push_back below. It is valid because every entry
    // that reaches this point is added.
    const int self = static_cast<int>(c.idioms_.size());
    for (size_t i = 0; i < e.term.size() / 3; ++i) {
      const auto [x, y] = e.pos[i];
      int at = c.grid_[x][y];
      // A crossing: the cell already exists, so its first character text and initial stay, and a
      // differing initial is accepted as well. If one idiom gives C and the other Z, both letters
      // fit the cell.
      if (at >= 0) {
        if (e.sm[i] != c.cells_[at].sm) c.cells_[at].sm2 = e.sm[i];
      } else {
        Cell cell;
        cell.text = e.term.substr(3 * i, 3);
        cell.sm = e.sm[i];
        cell.x = x;
        cell.y = y;
        at = static_cast<int>(c.cells_.size());
        c.cells_.push_back(cell);
        c.grid_[x][y] = at;
      }
      idiom.boxes.push_back(at);
      c.cells_[at].fathers.push_back(self);
    }
    c.idioms_.push_back(std::move(idiom));
  }
  // A run that reaches the last idiom has no later change of reason to close it.
  endRun(c.ciNum_);
  if (c.idioms_.empty())
    log << "tz: crossword " << passNum << " has no usable idiom; it can't be played\n";
  return c;
}

int Crossword::cellAt(int x, int y) const {
  if (x < 0 || x >= kGridSize || y < 0 || y >= kGridSize) return -1;
  return grid_[x][y];
}

int Crossword::idiomByNumber(int n) const {
  for (size_t i = 0; i < idioms_.size(); ++i)
    if (idioms_[i].number == n) return static_cast<int>(i);
  return -1;
}

// Judges by the letters alone, not by the ok locks. An empty cell holds 0, which accepts()
// refuses, so a partly filled idiom is never solved.
bool Crossword::isSolved(int idiom) const {
  for (int b : idioms_[idiom].boxes)
    if (!cells_[b].accepts(cells_[b].letter)) return false;
  return true;
}

int Crossword::solvedCount() const {
  int n = 0;
  for (size_t i = 0; i < idioms_.size(); ++i) n += isSolved(static_cast<int>(i));
  return n;
}

void Crossword::unsetTianKong(int i) {
  if (cells_[i].letter == 0) return;
  // This must come before the letter is cleared: afterwards isSolved() would be false for each of
  // these idioms, and their cells would stay locked.
  for (int f : cells_[i].fathers)
    if (isSolved(f)) updateChengYuWhenOK(f, false);
  cells_[i].letter = 0;
}

// Emptying first means the result doesn't depend on the old letter. Retyping an accepted letter in
// a solved idiom unlocks it, locks it again and returns it once more; one letter at a crossing can
// return two idioms.
std::vector<int> Crossword::setTianKong(int i, char letter) {
  unsetTianKong(i);
  cells_[i].letter = letter;
  std::vector<int> solved;
  for (int f : cells_[i].fathers) {
    if (!isSolved(f)) continue;
    updateChengYuWhenOK(f, true);
    solved.push_back(f);
  }
  return solved;
}

void Crossword::updateChengYuWhenOK(int idiom, bool ok) {
  for (int b : idioms_[idiom].boxes) cells_[b].ok = ok;
}

bool Crossword::inIdiom(int idiom, int i) const {
  const auto& f = cells_[i].fathers;
  return std::find(f.begin(), f.end(), idiom) != f.end();
}

int Crossword::verOf(int i) const {
  for (int f : cells_[i].fathers)
    if (idioms_[f].ver) return f;
  return -1;
}

int Crossword::horOf(int i) const {
  for (int f : cells_[i].fathers)
    if (!idioms_[f].ver) return f;
  return -1;
}

// Keeps the direction of travel at a crossing: an idiom that also runs through the previous cell
// stays current, the previous cell's first idiom being tried before its second. Without such a
// link, the idiom across is taken.
void Crossword::addToSelectedSeqArr(int i) {
  const int previous = curBox_;
  curBox_ = i;
  const auto& f = cells_[i].fathers;
  if (f.empty()) {
    curChengYu_ = -1;
    return;
  }
  if (f.size() == 1) {
    curChengYu_ = f[0];
    return;
  }
  if (previous >= 0) {
    const auto& pf = cells_[previous].fathers;
    if (!pf.empty() && inIdiom(pf[0], i)) {
      curChengYu_ = pf[0];
      return;
    }
    if (pf.size() > 1 && inIdiom(pf[1], i)) {
      curChengYu_ = pf[1];
      return;
    }
  }
  curChengYu_ = !idioms_[f[0]].ver ? f[0] : f[1];
}

// Accepts idiom -1, so the results of verOf() and horOf() can be passed on unchecked. With letters
// A, empty, C, D and i at the third cell, it goes back to the second. With no gap before i, it
// goes one cell on, even to a filled cell, unless that is locked.
int Crossword::nextInIdiom(int i, int idiom) const {
  if (idiom < 0) return -1;
  const auto& boxes = idioms_[idiom].boxes;
  const auto at = std::find(boxes.begin(), boxes.end(), i);
  if (at == boxes.end()) return -1;
  const size_t k = static_cast<size_t>(at - boxes.begin());
  for (size_t j = 0; j < k; ++j)
    if (cells_[boxes[j]].letter == 0) return boxes[j];
  if (k + 1 < boxes.size() && !cells_[boxes[k + 1]].ok) return boxes[k + 1];
  return -1;
}

int Crossword::toNextSelectedPos(int i) const {
  const int v = verOf(i), h = horOf(i);
  // With no current idiom the direction counts as across, so the index is never used at -1.
  const bool down = curChengYu_ >= 0 && idioms_[curChengYu_].ver;
  int next = down ? toNextForVer(i, v) : toNextForHor(i, h);
  if (next < 0) next = down ? toNextForHor(i, h) : toNextForVer(i, v);
  return next >= 0 ? next : jumpTpNextChengYu();
}

int Crossword::jumpTpNextChengYu() const {
  for (size_t k = 0; k < idioms_.size(); ++k) {
    if (isSolved(static_cast<int>(k))) continue;
    for (int b : idioms_[k].boxes)
      if (!cells_[b].ok) return b;
    return -1;
  }
  return -1;
}

// The steps wrap by a double modulo, since % keeps the sign in C++: from column 0 to the left, (-1
// % 10 + 10) % 10 gives 9. The tenth step is back on the starting cell, which is why a lone cell
// returns itself.
int Crossword::swipeTarget(Swipe d) const {
  if (curBox_ < 0) return -1;
  const int x = cells_[curBox_].x, y = cells_[curBox_].y;
  const int dx = d == Swipe::Right ? 1 : d == Swipe::Left ? -1 : 0;
  const int dy = d == Swipe::Up ? 1 : d == Swipe::Down ? -1 : 0;
  for (int k = 1; k <= kGridSize; ++k) {
    const int at = grid_[((x + dx * k) % kGridSize + kGridSize) % kGridSize]
                        [((y + dy * k) % kGridSize + kGridSize) % kGridSize];
    if (at >= 0) return at;
  }
  return -1;
}

std::array<std::string, 2> Crossword::meanings(int i, const std::string& verTitle,
                                               const std::string& horTitle) const {
  std::array<std::string, 2> out;
  for (int f : cells_[i].fathers) {
    const Idiom& idiom = idioms_[f];
    // Slot 0 is the idiom across and slot 1 the one down; a direction without an idiom leaves its
    // text empty. The title counts towards the byte limit too.
    std::string& text = out[idiom.ver ? 1 : 0];
    text = cutAtCharacter((idiom.ver ? verTitle : horTitle) + idiom.mean, kMeanBytes);
  }
  return out;
}

// --- saved play state ---------------------------------------------------------

std::string dumpPlayData(const Crossword& c) {
  // The space keeps each letter at its cell's place: idiom 3 with A, an empty cell, B and C gives
  // "3,A BC;". A shared cell's letter is written in the record of each idiom through it.
  std::string out;
  for (const Idiom& idiom : c.idioms()) {
    std::string letters;
    bool any = false;
    for (int b : idiom.boxes) {
      const char l = c.cell(b).letter;
      letters += l ? l : ' ';
      any = any || l;
    }
    if (any) out += std::to_string(idiom.number) + "," + letters + ";";
  }
  return out;
}

// Stars stay 0 until all is solved: 3 of 8 idioms after 125 seconds gives "3/8,125,0", and 8 of 8
// after 400 seconds gives "8/8,400,2".
std::string dumpSummary(const Crossword& c, int playSeconds) {
  const int solved = c.solvedCount();
  const int total = static_cast<int>(c.idioms().size());
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d,%d,%d", solved, total, playSeconds,
                c.complete() ? starsFor(playSeconds) : 0);
  return buf;
}

bool readSummary(const std::string& text, Summary& out) {
  const std::vector<std::string> parts = split(text, ",");
  if (parts.size() != 3) return false;
  const std::vector<std::string> counts = split(parts[0], "/");
  if (counts.size() != 2) return false;
  out.solved = decimal(counts[0]);
  out.total = decimal(counts[1]);
  // The seconds and stars are not checked or returned. On false, `out` may already hold -1, so
  // callers must not use it then.
  return out.solved >= 0 && out.total >= 0;
}

void restorePlayData(Crossword& c, const std::string& letters, std::ostream& log) {
  const int p = c.passNum();
  for (const std::string& record : split(letters, ";")) {
    const std::vector<std::string> parts = split(record, ",");
    if (parts.size() != 2) continue;
    // A malformed number becomes -1, which matches no idiom because file numbers start at 1.
    const int idiom = c.idiomByNumber(decimal(parts[0]));
    if (idiom < 0) {
      log << "tz: crossword " << p << ": saved letters \"" << record
          << "\" name no idiom of it; left out\n";
      continue;
    }
    const std::vector<int> boxes = c.idiom(idiom).boxes;
    const std::string& l = parts[1];
    if (l.size() < boxes.size()) {
      log << "tz: crossword " << p << ": saved letters \"" << record
          << "\" are fewer than the idiom's cells; left out\n";
      continue;
    }
    for (size_t j = 0; j < boxes.size(); ++j) {
      // A space skips the cell instead of clearing it, so a letter that an earlier record put into
      // a shared cell stays.
      if (l[j] == ' ') continue;
      if (l[j] < 'A' || l[j] > 'Z') {
        log << "tz: crossword " << p << ": saved letter '" << l[j] << "' of idiom "
            << c.idiom(idiom).number << " is not A to Z; that cell stays empty\n";
        continue;
      }
      // Going through setTianKong() also rebuilds the locks of solved idioms, which are not saved
      // themselves. The returned list is dropped, so nothing is celebrated.
      c.setTianKong(boxes[j], l[j]);
    }
  }
}

// --- scoring ------------------------------------------------------------------

int starsFor(int playSeconds) { return playSeconds <= 300 ? 3 : playSeconds <= 600 ? 2 : 1; }

// 7 idioms pay 3 coins; a count of 0 or less pays nothing.
int rewardFor(int ciNum) { return ciNum > 0 ? ciNum / 2 : 0; }

int finishKind(int passNum) {
  const int c = g_getTZEnableChapterByPassNum(passNum);
  // Chapters count from 1 and the list from 0, so this range check must come before the c - 1
  // index.
  if (c < 1 || c > kChapterCount) return 0;
  if (g_getTZEnablePassNumInLastChapter(passNum) != g_tz_passNumList[c - 1]) return 0;
  return c == kChapterCount ? 2 : 1;
}

}  // namespace tz
