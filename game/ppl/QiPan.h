// QiPan: the PPL board as plain rules. Tiles, cells, the scramble, the correctness passes, bonus
// tiles and the auto-fix; no drawing. What the board needs from the screen (sounds, marks, effects,
// praise, the completion test) goes through QiPan::Events.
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

}  // namespace ppl

class QiPan {
 public:
  // What the board asks of the play screen while it checks and fixes tiles.
  class Events {
   public:
    virtual ~Events() = default;
    virtual void playSound(const std::string&) {}
    virtual void stateChanged(int /*tile*/) {}
    virtual void tileMoved(int /*tile*/) {}  // stood on a new cell at once, no animation
    virtual void showBiaoYang() {}
    // A bonus tile locked: its effect at the tile's cell (the state it had).
    virtual void showBonus(int /*tile*/, BOX_STATE) {}
    // The screen's completion test after a bonus: 1 won, -1 lost, 0 going on.
    virtual int checkResult() { return 0; }
  };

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

  void setState(int tile, BOX_STATE s, Events& ev);
  // Correct on its cell now (locks it and fires its bonus as it goes): 1, else 0.
  int checkInPan(int tile, Events& ev);
  int checkInPanForInit(int tile, bool& locked, Events& ev);
  // Number of correct tiles, checked in list order.
  int checkResult(Events& ev);
  // The same without sounds or effects; adds the number of tiles it locked to `count`.
  int checkResultForInit(int& count, Events& ev);
  bool isSolved(int correct) const { return correct == tileCount(); }

  // The auto-fix: brings the character a cell expects onto it at once. False when nothing moved.
  bool findOkZi(int col, int row, Events& ev);
  // The tile the auto-fix would bring to the cell (now in the used list), or -1; nothing moves.
  int findOkZiPartner(int col, int row);
  // Two tiles trade the cells they stand on.
  void exchange(int a, int b);
  // Tiles of the pass that are not correct now (locked or not).
  int wrongCount() const;

 private:
  bool correctWhereItStands(int tile) const;
  void solveRow(int tile, Events& ev);
  void solveColumn(int tile, Events& ev);
};
