// QiPan: the PPL board as plain rules. Tiles, cells, the scramble, the correctness passes, bonus
// tiles and the auto-fix; no drawing. What a pass did (sounds, marks, moves, effects, praise) comes
// back as a list of events that the screen draws once the board has settled.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ppl/ShiCi.h"

enum BOX_TYPE : int { BOX_TYPE_CHAR = 0, BOX_TYPE_PUNCT = 1 };

enum BOX_STATE : int {
  BOX_STATE_NORMAL = 0,
  BOX_STATE_OK = 1,     // correct and locked for the rest of the pass
  BOX_STATE_SHIZI = 2,  // cross bonus
  BOX_STATE_SHUZI = 3,  // column bonus
  BOX_STATE_YIZI = 4,   // row bonus
};

struct BOX_PARA {
  char zi[4];  // 3 UTF-8 bytes and a zero
  int col;
  int row;
};

namespace ppl {

// Non-negative random numbers (the game hands in lrand48; tests a fixed sequence).
using Random = std::function<long()>;

struct Point {
  float x = 0, y = 0;
};

// One tile of the tile list.
struct Tile {
  std::string zi;
  int col = 0, row = 0;  // the cell it stands on now
  BOX_TYPE type = BOX_TYPE_CHAR;
  BOX_STATE state = BOX_STATE_NORMAL;
};

// g_randomArr's shuffle with the random source handed in.
void shuffle(std::vector<int>& a, const Random& rnd);
// Tiles placed on their cell from the start: by the number of character tiles and the chapter.
int preplacedCount(int charTiles, int chapter);
// Vertical scale of every tile of a verse of `lineCount` lines.
float tileScaleY(int lineCount);
// The bonus a scrambled tile gets by its place k (0-based) among the scrambled tiles.
BOX_STATE bonusForScrambled(int k);
// Stars for a solved pass by its move budget and the moves left.
int starsFor(int totalSteps, int leftSteps);

// One thing the board did, in the order it did it.
struct Event {
  enum Kind {
    Sound,   // `sound` played
    State,   // `tile` took a new state: its mark changes
    Moved,   // `tile` stood on a new cell at once, no animation
    Praise,  // a tile locked, or a bonus fired and play goes on
    Bonus,   // `tile` fired the effect of `bonus` at `at`, the cell it locked on
  };
  Kind kind = Sound;
  int tile = -1;
  std::string sound;
  BOX_STATE bonus = BOX_STATE_NORMAL;
  Point at;
};
using Events = std::vector<Event>;

}  // namespace ppl

class QiPan {
 public:
  int rowNum = 0;
  int colNum = 0;
  int lineCount = 0;
  int scrambledNum = 0;
  std::vector<std::vector<std::string>> answers;   // [row][col]; "" where a line is shorter
  std::vector<std::vector<int>> boxes;             // [row][col] tile index; -1 for none
  std::vector<std::vector<ppl::Point>> positions;  // [row][col] cell centre
  std::vector<ppl::Tile> tiles;                    // the tile list, reading order
  std::vector<int> usedBoxes;                      // tiles the auto-fix already brought in

  // Clears the board and sizes it for the verse; no tiles.
  void initByShici(const ShiCi& shici);
  // The tile list of the verse: a punctuation tile for each of `marks` (first 3 bytes each).
  void makeTiles(const ShiCi& shici, const std::vector<std::string>& marks);
  // Tile indexes of the pre-placed tiles.
  std::vector<int> genOkZiList(int chapter, const ppl::Random& rnd) const;
  // Fills the answers, places and locks the pre-placed and punctuation tiles, gives bonus states
  // and shuffles the rest among their own cells.
  void putZi(const std::vector<int>& preplaced, const ppl::Random& rnd);

  void putOneZi(int col, int row, int tile);
  ppl::Point getPosByIndex(int col, int row) const { return positions[row][col]; }
  ppl::Point posOf(int tile) const { return getPosByIndex(tiles[tile].col, tiles[tile].row); }
  // Tile on a cell, -1 outside the board or on an empty cell.
  int tileAt(int col, int row) const;
  int tileCount() const { return static_cast<int>(tiles.size()); }

  void setState(int tile, BOX_STATE s, ppl::Events& ev);
  // Correct on its cell now (locks it and fires its bonus as it goes): 1, else 0. A bonus runs a
  // correctness pass of its own right after its effect, which locks the tiles it brought in; it
  // praises only when play goes on afterwards (not solved, and `movesLeft`).
  int checkInPan(int tile, ppl::Events& ev, bool movesLeft);
  int checkInPanForInit(int tile, bool& locked, ppl::Events& ev);
  // Number of correct tiles, checked in list order. A bonus met on the way can make tiles right
  // that this count has already passed: whether the verse is solved is solvedNow()'s to say.
  int checkResult(ppl::Events& ev, bool movesLeft);
  // The same without sounds or effects; adds the number of tiles it locked to `count`.
  int checkResultForInit(int& count, ppl::Events& ev);
  bool isSolved(int correct) const { return correct == tileCount(); }
  // Every tile is locked, punctuation or right where it stands; nothing changes.
  bool solvedNow() const { return wrongCount() == 0; }

  // The auto-fix: brings the character a cell expects onto it at once. False when nothing moved.
  bool findOkZi(int col, int row, ppl::Events& ev);
  // The tile the auto-fix would bring to the cell (now in the used list), or -1; nothing moves.
  int findOkZiPartner(int col, int row);
  // Two tiles trade the cells they stand on.
  void exchange(int a, int b);
  // Tiles of the pass that are not correct now (locked or not).
  int wrongCount() const;

 private:
  bool correctWhereItStands(int tile) const;
  void solveRow(int tile, ppl::Events& ev);
  void solveColumn(int tile, ppl::Events& ev);
};
