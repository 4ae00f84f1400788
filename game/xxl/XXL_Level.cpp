// xxl::Level: the deal, the tap-order match and the hint's choice.
#include "xxl/XXL_Level.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace xxl {

namespace {
// Turns a shuffled pool of idiom characters into a board and keeps the state of play on its tiles.
// Taps build an ordered list of tile indices, and check() joins their characters and compares the
// result with the idioms. A match takes the tiles out of play and settles their stars. The clock
// comes in through expireStars(), and check() judges stars by that stored time, so the clock has
// to be handed in before a match is checked.
std::string characterAt(const std::string& text, size_t i) { return text.substr(3 * i, 3); }
}  // namespace

Level::Level(std::vector<XXL_ChengYu> idioms, std::vector<Tile> tiles)
    : m_idioms(std::move(idioms)), m_tiles(std::move(tiles)) {}

Level Level::deal(const std::string& layout, std::vector<XXL_ChengYu> idioms,
                  const RandomSource& rnd) {
  std::string pool;
  for (const XXL_ChengYu& cy : idioms) pool += cy.chengyu;
  const int n = static_cast<int>(pool.size() / 3);
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  if (n > 0) g_randomArr(order.data(), n, rnd);
  int stars[3] = {-1, -1, -1};
  // Three distinct picks out of n - 1 values need n to be at least 4; below that the -1 entries
  // stay and match no tile.
  if (n >= 4) g_getUnReaptRandNum(n - 1, 3, stars, rnd);

  std::vector<Tile> tiles;
  int starsMet = 0;
  // Ends when either the cells or the characters run out.
  for (size_t cell = 0; cell < layout.size() && static_cast<int>(tiles.size()) < n; ++cell) {
    if (layout[cell] != '1') continue;
    const int k = static_cast<int>(tiles.size());
    Tile t;
    t.character = characterAt(pool, order[k]);
    // Eight cells make a row, so cell 19 is row 2, column 3. A separator in the layout would count
    // as a cell and shift the rest.
    t.row = static_cast<int>(cell) / 8;
    t.col = static_cast<int>(cell) % 8;
    // Tiles come in rising k, so the picks need no sorting: {9, 2, 5} gives tile 2 20 s, tile 5 40
    // s and tile 9 60 s.
    for (int s : stars)
      if (s == k) t.starTime = 20 * ++starsMet;
    tiles.push_back(std::move(t));
  }
  return Level(std::move(idioms), std::move(tiles));
}

bool Level::allFound() const {
  return std::all_of(m_idioms.begin(), m_idioms.end(),
                     [](const XXL_ChengYu& cy) { return cy.found; });
}

bool Level::isSelected(int k) const {
  return std::find(m_selection.begin(), m_selection.end(), k) != m_selection.end();
}

bool Level::tap(int k) {
  if (k < 0 || k >= static_cast<int>(m_tiles.size()) || m_tiles[k].matched) return false;
  if (isSelected(k)) {
    // Later taps close up: with 4, 7, 2 selected, tapping 7 leaves 4, 2.
    std::erase(m_selection, k);
    return false;
  }
  m_selection.push_back(k);
  return true;
}

int Level::check() {
  if (m_selection.size() < 4) return kNoMatch;
  std::string text;
  for (int k : m_selection) text += m_tiles[k].character;
  for (size_t j = 0; j < m_idioms.size(); ++j) {
    if (m_idioms[j].chengyu != text) continue;
    m_idioms[j].found = true;
    for (int k : m_selection) {
      // Read before matched is set, since star() reports an uncaught star on a matched tile as
      // Gone.
      const Star s = star(k, m_seconds);
      Tile& t = m_tiles[k];
      t.matched = true;
      t.starCaught = s == Star::Resting || s == Star::Falling;
      if (t.starCaught) t.starFallingSince = -1;
    }
    m_selection.clear();
    return static_cast<int>(j);
  }
  return kNoMatch;
}

std::vector<int> Level::expireStars(float seconds) {
  m_seconds = seconds;
  std::vector<int> falling;
  for (int k = 0; k < static_cast<int>(m_tiles.size()); ++k) {
    Tile& t = m_tiles[k];
    if (t.starTime <= 0 || t.matched || t.starFallingSince >= 0 || seconds < t.starTime) continue;
    // The fall counts from this call, not from starTime: a 20 s star noticed at 20.5 falls until
    // 21.5.
    t.starFallingSince = seconds;
    falling.push_back(k);
  }
  return falling;
}

Star Level::star(int k, float seconds) const {
  if (k < 0 || k >= static_cast<int>(m_tiles.size())) return Star::None;
  const Tile& t = m_tiles[k];
  if (t.starTime <= 0) return Star::None;
  // A caught star's tile is matched too, so this test must precede the next one.
  if (t.starCaught) return Star::Caught;
  if (t.matched) return Star::Gone;
  if (t.starFallingSince < 0) return Star::Resting;
  return seconds < t.starFallingSince + kStarFallSeconds ? Star::Falling : Star::Gone;
}

float Level::nextStarChange(float seconds) const {
  float next = std::numeric_limits<float>::infinity();
  for (const Tile& t : m_tiles) {
    if (t.starTime <= 0 || t.matched) continue;
    const float at = t.starFallingSince < 0 ? static_cast<float>(t.starTime)
                                            : t.starFallingSince + kStarFallSeconds;
    // A resting star already due is skipped here, so expireStars() should run first for the same
    // second.
    if (at > seconds) next = std::min(next, at);
  }
  return next;
}

int Level::starsCaught() const {
  return static_cast<int>(
      std::count_if(m_tiles.begin(), m_tiles.end(), [](const Tile& t) { return t.starCaught; }));
}

int Level::findTile(const std::string& character, const std::vector<int>& excluded) const {
  for (int k = 0; k < static_cast<int>(m_tiles.size()); ++k) {
    if (m_tiles[k].matched || m_tiles[k].character != character) continue;
    if (std::find(excluded.begin(), excluded.end(), k) == excluded.end()) return k;
  }
  return -1;
}

int Level::hintIdiom() const {
  for (size_t j = 0; j < m_idioms.size(); ++j)
    if (!m_idioms[j].found) return static_cast<int>(j);
  return kNoMatch;
}

std::vector<int> Level::hintTiles() const {
  std::vector<int> out;
  const int j = hintIdiom();
  if (j == kNoMatch) return out;
  const std::string& text = m_idioms[j].chengyu;
  std::vector<int> taken;
  for (size_t i = 0; i < text.size() / 3; ++i) {
    const int k = findTile(characterAt(text, i), taken);
    // A missing character keeps its place as -1, so out[i] belongs to character i.
    out.push_back(k);
    if (k >= 0) taken.push_back(k);
  }
  return out;
}

}  // namespace xxl
