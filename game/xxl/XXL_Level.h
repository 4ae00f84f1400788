// The rules of one idiom match level without a scene: the deal of the idioms' characters over a
// layout with three star tiles, taps selecting tiles in order, the match of four against the
// idioms, the stars' time running out, and the tiles a hint points at. The play layer draws it,
// routes touches to it and hands it the level's clock.
#pragma once
#include <string>
#include <vector>

#include "shell/Random.h"
#include "xxl/XXL_ChengYu.h"

namespace xxl {

struct Tile {
  std::string character;  // one three-byte character
  int row = 0, col = 0;   // its layout cell, row 0 at the top
  int starTime = -1;      // seconds its star stays; -1 when it has none
  bool matched = false;   // part of a found idiom: out of play
  // When its star's time was found up (level seconds); -1 before. It falls from then on and can
  // be caught until it has fallen.
  float starFallingSince = -1;
  bool starCaught = false;  // matched while its star was still on the tile
};

// Where a tile's star is at a moment of the level.
enum class Star { None, Resting, Falling, Gone, Caught };

class Level {
 public:
  static constexpr int kNoMatch = -1;
  // A star whose time is up falls this long, and can still be caught while it does.
  static constexpr float kStarFallSeconds = 1;

  // A board named cell by cell (tests): the idioms and the tiles as given.
  Level(std::vector<XXL_ChengYu> idioms, std::vector<Tile> tiles);
  // The deal: tile k sits on the k-th "1" of the layout (row-major, top row first) and shows
  // character P[k] of the idioms' characters in order, P shuffled with `rnd`; three distinct tiles
  // of 0 .. N-2 carry stars of 20, 40 and 60 s in tile order. Characters beyond the layout's cells
  // are left out.
  static Level deal(const std::string& layout, std::vector<XXL_ChengYu> idioms,
                    const RandomSource& rnd);

  const std::vector<XXL_ChengYu>& idioms() const { return m_idioms; }
  const std::vector<Tile>& tiles() const { return m_tiles; }
  const std::vector<int>& selection() const { return m_selection; }  // tile indices, tap order
  bool allFound() const;

  // A tap on tile k: selects it (true) or, when it was selected, takes it out of the selection
  // (false); a matched tile or an index off the board is left alone (false).
  bool tap(int k);
  bool isSelected(int k) const;
  // With four or more tiles selected, their characters in tap order against the idioms: the first
  // idiom they spell is found, its tiles matched (a star still on one is caught) and the
  // selection emptied, and its index is returned. kNoMatch otherwise (also with fewer than four;
  // the selection stays).
  int check();
  void clearSelection() { m_selection.clear(); }

  // The level has run `seconds`: stars whose time is up start falling. Returns the tiles whose
  // star started falling with this call.
  std::vector<int> expireStars(float seconds);
  Star star(int k, float seconds) const;
  // The next level second after `seconds` at which a star starts or ends its fall (infinity when
  // none will): between two such moments every star stays as it is.
  float nextStarChange(float seconds) const;
  // Stars caught on matched tiles: the result counts these.
  int starsCaught() const;

  // The first tile in play (index order) showing `character` and not in `excluded`, or -1.
  int findTile(const std::string& character, const std::vector<int>& excluded) const;
  // The first idiom not found yet, or kNoMatch.
  int hintIdiom() const;
  // For each character of that idiom in order, the first tile in play showing it that an earlier
  // character did not take, or -1.
  std::vector<int> hintTiles() const;

 private:
  std::vector<XXL_ChengYu> m_idioms;
  std::vector<Tile> m_tiles;
  std::vector<int> m_selection;
  float m_seconds = 0;  // the clock as last handed in
};

}  // namespace xxl
