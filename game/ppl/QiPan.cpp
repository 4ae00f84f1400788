// QiPan: board geometry, the scramble, correctness passes, bonus tiles and the auto-fix.
#include "ppl/QiPan.h"

#include <algorithm>
#include <cmath>

#include "shell/Helpers.h"

namespace ppl {

// Lays a verse out as a grid of character tiles, scrambles them and judges which stand right.
// Set-up has a fixed order: initByShici sizes the grids, makeTiles lists the tiles on their home
// cells, genOkZiList picks some of them, and putZi records the answers and places everything.
// Later, exchange swaps two tiles and checkResult locks those now right, where a bonus tile pulls
// in others and starts a further pass. The boxes grid and each tile's col and row describe the
// same placement, so putOneZi writes both.
void shuffle(std::vector<int>& a, const Random& rnd) {
  if (!a.empty()) g_randomArr(a.data(), static_cast<int>(a.size()), rnd);
}

// With 20 character tiles, chapter 2 gives 20 / 4 = 5 and chapter 3 gives 20 / 2 = 10. The final
// min matters only with no or one character tile, where the fixed 1 or 2 could ask for too many.
int preplacedCount(int charTiles, int chapter) {
  int k;
  if (charTiles < 11)
    k = chapter <= 2 ? 1 : 2;
  else
    k = chapter <= 2 ? charTiles / 4 : charTiles / 2;
  return std::min(k, charTiles);
}

float tileScaleY(int lineCount) { return lineCount >= 7 ? 0.88f : 1.0f; }

BOX_STATE bonusForScrambled(int k) {
  switch (k) {
    case 5:
      return BOX_STATE_YIZI;
    case 11:
      return BOX_STATE_SHUZI;
    case 19:
      return BOX_STATE_SHIZI;
    default:
      return BOX_STATE_NORMAL;
  }
}

int starsFor(int total, int left) {
  if (total > 12) return left >= 6 ? 3 : left >= 4 ? 2 : left >= 2 ? 1 : 0;
  return left >= 4 ? 3 : left >= 2 ? 2 : left >= 1 ? 1 : 0;
}

}  // namespace ppl

namespace {
ppl::Event event(ppl::Event::Kind kind, int tile) {
  ppl::Event e;
  e.kind = kind;
  e.tile = tile;
  return e;
}

ppl::Event sound(int tile, const char* name) {
  ppl::Event e = event(ppl::Event::Sound, tile);
  e.sound = name;
  return e;
}
}  // namespace

void QiPan::initByShici(const ShiCi& shici) {
  rowNum = static_cast<int>(shici.lines.size());
  colNum = shici.getLargestColNum();
  lineCount = shici.lineCount;
  scrambledNum = 0;
  tiles.clear();
  usedBoxes.clear();
  const int colPitch = colNum > 8 ? 75 : 87;
  const int rowPitch = lineCount > 6 ? 75 : 87;
  // Four lines of five characters put the first cell centre at x = 177 + 43 = 220, y = 330 + 43 =
  // 373; halving the pitch of 87 drops the fraction.
  const int y0 = static_cast<int>(std::trunc(510.0 - 45.0 * rowNum)) + rowPitch / 2;
  const int x0 =
      (colNum > 8 ? 8 : static_cast<int>(std::trunc(402.0 - 45.0 * colNum))) + colPitch / 2;
  answers.assign(rowNum, std::vector<std::string>(colNum));
  boxes.assign(rowNum, std::vector<int>(colNum, -1));
  positions.assign(rowNum, std::vector<ppl::Point>(colNum));
  for (int r = 0; r < rowNum; ++r)
    for (int c = 0; c < colNum; ++c)
      positions[r][c] = {static_cast<float>(x0 + c * colPitch),
                         static_cast<float>(y0 + r * rowPitch)};
}

void QiPan::makeTiles(const ShiCi& shici, const std::vector<std::string>& marks) {
  tiles.clear();
  for (int i = 0; i < static_cast<int>(shici.lines.size()); ++i) {
    const std::string& line = shici.lines[i];
    for (int j = 0; j < static_cast<int>(line.size() / 3); ++j) {
      ppl::Tile t;
      t.zi = line.substr(3 * j, 3);
      t.col = j;
      t.row = shici.lineCount - 1 - i;
      for (const std::string& m : marks)
        if (m.size() >= 3 && m.compare(0, 3, t.zi) == 0) t.type = BOX_TYPE_PUNCT;
      tiles.push_back(t);
    }
  }
}

std::vector<int> QiPan::genOkZiList(int chapter, const ppl::Random& rnd) const {
  std::vector<int> chars;
  for (int i = 0; i < tileCount(); ++i)
    if (tiles[i].type == BOX_TYPE_CHAR) chars.push_back(i);
  const int n = static_cast<int>(chars.size());
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  ppl::shuffle(order, rnd);
  std::vector<int> out;
  for (int i = 0; i < ppl::preplacedCount(n, chapter); ++i) out.push_back(chars[order[i]]);
  return out;
}

void QiPan::putZi(const std::vector<int>& preplaced, const ppl::Random& rnd) {
  // Nothing here has a screen yet: marks are drawn once the tiles are placed.
  ppl::Events quiet;
  std::vector<int> scrambled;
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < tileCount(); ++i) {
    ppl::Tile& t = tiles[i];
    // The tile still stands on its home cell here, so this must happen before the second loop
    // moves the scrambled ones.
    answers[t.row][t.col] = t.zi;
    const bool fixed = t.type == BOX_TYPE_PUNCT ||
                       std::find(preplaced.begin(), preplaced.end(), i) != preplaced.end();
    if (fixed) {
      putOneZi(t.col, t.row, i);
      if (t.type == BOX_TYPE_CHAR) setState(i, BOX_STATE_OK, quiet);
      continue;
    }
    // The size before the push is the tile's 0-based place, so the sixth, twelfth and twentieth
    // scrambled tiles carry a bonus.
    setState(i, ppl::bonusForScrambled(static_cast<int>(scrambled.size())), quiet);
    scrambled.push_back(i);
    cells.emplace_back(t.col, t.row);
  }
  scrambledNum = static_cast<int>(scrambled.size());
  std::vector<int> p(scrambled.size());
  for (int i = 0; i < static_cast<int>(p.size()); ++i) p[i] = i;
  ppl::shuffle(p, rnd);
  for (int i = 0; i < static_cast<int>(scrambled.size()); ++i)
    putOneZi(cells[p[i]].first, cells[p[i]].second, scrambled[i]);
}

// Does not empty the cell the tile came from; the caller has to fill it, as exchange does.
void QiPan::putOneZi(int col, int row, int tile) {
  boxes[row][col] = tile;
  tiles[tile].col = col;
  tiles[tile].row = row;
}

int QiPan::tileAt(int col, int row) const {
  if (row < 0 || row >= rowNum || col < 0 || col >= colNum) return -1;
  return boxes[row][col];
}

void QiPan::setState(int tile, BOX_STATE s, ppl::Events& ev) {
  if (tiles[tile].state == s) return;
  tiles[tile].state = s;
  ev.push_back(event(ppl::Event::State, tile));
}

// Compares characters, not tiles, so either copy of a repeated character is right on either of its
// cells.
bool QiPan::correctWhereItStands(int tile) const {
  const ppl::Tile& t = tiles[tile];
  const std::string& want = answers[t.row][t.col];
  return !want.empty() && want == t.zi;
}

int QiPan::checkInPan(int tile, ppl::Events& ev, bool movesLeft) {
  const ppl::Tile& t = tiles[tile];
  if (t.state == BOX_STATE_OK || t.type == BOX_TYPE_PUNCT) return 1;
  if (!correctWhereItStands(tile)) return 0;
  // Copied because t is a reference and setState is about to overwrite the state that names the
  // bonus.
  const BOX_STATE was = t.state;
  if (was == BOX_STATE_NORMAL) {
    ev.push_back(sound(tile, "ok.mp3"));
    setState(tile, BOX_STATE_OK, ev);
    ev.push_back(event(ppl::Event::Praise, tile));
    return 1;
  }
  ev.push_back(sound(tile, "spec.mp3"));
  // Locking comes before the effect: the auto-fix then leaves this tile in place, and the nested
  // checkResult counts it as right instead of firing its bonus again, which ends the recursion.
  setState(tile, BOX_STATE_OK, ev);
  ppl::Event bonus = event(ppl::Event::Bonus, tile);
  bonus.bonus = was;
  bonus.at = posOf(tile);
  ev.push_back(bonus);
  usedBoxes.clear();
  if (was == BOX_STATE_YIZI || was == BOX_STATE_SHIZI) solveRow(tile, ev);
  if (was == BOX_STATE_SHUZI || was == BOX_STATE_SHIZI) solveColumn(tile, ev);
  // The auto-fix only moved tiles; this pass locks them, and may fire a bonus one of them carries.
  checkResult(ev, movesLeft);
  if (!solvedNow() && movesLeft) ev.push_back(event(ppl::Event::Praise, tile));
  return 1;
}

void QiPan::solveRow(int tile, ppl::Events& ev) {
  const int row = tiles[tile].row, col = tiles[tile].col;
  for (int c = 0; c < colNum; ++c)
    if (c != col) findOkZi(c, row, ev);
}

void QiPan::solveColumn(int tile, ppl::Events& ev) {
  const int row = tiles[tile].row, col = tiles[tile].col;
  for (int r = 0; r < rowNum; ++r)
    if (r != row) findOkZi(col, r, ev);
}

// A bonus tile that starts out right is locked here without its effect, and the locked flag
// separates it from one that was right before.
int QiPan::checkInPanForInit(int tile, bool& locked, ppl::Events& ev) {
  locked = false;
  const ppl::Tile& t = tiles[tile];
  if (t.state == BOX_STATE_OK || t.type == BOX_TYPE_PUNCT) return 1;
  if (!correctWhereItStands(tile)) return 0;
  setState(tile, BOX_STATE_OK, ev);
  locked = true;
  return 1;
}

int QiPan::checkResult(ppl::Events& ev, bool movesLeft) {
  int correct = 0;
  for (int i = 0; i < tileCount(); ++i) correct += checkInPan(i, ev, movesLeft);
  return correct;
}

int QiPan::checkResultForInit(int& count, ppl::Events& ev) {
  int correct = 0;
  for (int i = 0; i < tileCount(); ++i) {
    bool locked = false;
    correct += checkInPanForInit(i, locked, ev);
    count += locked ? 1 : 0;
  }
  return correct;
}

// Returning a tile also enters it in usedBoxes, so asking again for the same cell skips it until
// the list is cleared.
int QiPan::findOkZiPartner(int col, int row) {
  const int t = tileAt(col, row);
  // Punctuation never moves: its cell is always right.
  if (t < 0 || tiles[t].state == BOX_STATE_OK || tiles[t].type == BOX_TYPE_PUNCT) return -1;
  const std::string& want = answers[row][col];
  for (int u = 0; u < tileCount(); ++u) {
    const ppl::Tile& cand = tiles[u];
    if (cand.state == BOX_STATE_OK || cand.type == BOX_TYPE_PUNCT || cand.zi != want) continue;
    if (std::find(usedBoxes.begin(), usedBoxes.end(), u) != usedBoxes.end()) continue;
    // A repeated character already right on another cell stays there: taking it would only
    // move the gap.
    if (u != t && correctWhereItStands(u)) continue;
    usedBoxes.push_back(u);
    return u;
  }
  return -1;
}

bool QiPan::findOkZi(int col, int row, ppl::Events& ev) {
  const int t = tileAt(col, row);
  const int u = findOkZiPartner(col, row);
  // A partner equal to t means the cell already holds its character. A t of -1 cannot get past
  // here, as the search then returned -1 too.
  if (u < 0 || u == t) return false;
  exchange(t, u);
  ev.push_back(event(ppl::Event::Moved, t));
  ev.push_back(event(ppl::Event::Moved, u));
  return true;
}

void QiPan::exchange(int a, int b) {
  // The cell of a is saved because the first putOneZi overwrites it.
  const int ac = tiles[a].col, ar = tiles[a].row;
  putOneZi(tiles[b].col, tiles[b].row, a);
  putOneZi(ac, ar, b);
}

// Tests the cell as well as the lock, so solvedNow can already be true before a pass has locked
// the last tiles.
int QiPan::wrongCount() const {
  int wrong = 0;
  for (int i = 0; i < tileCount(); ++i)
    if (tiles[i].type == BOX_TYPE_CHAR && tiles[i].state != BOX_STATE_OK &&
        !correctWhereItStands(i))
      ++wrong;
  return wrong;
}
