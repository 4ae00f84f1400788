// The crossword's rules without a scene: the board built from a crossword file, which letters a
// cell accepts, when an idiom is solved, where the focus goes, and the small scoring rules.
#pragma once
#include <array>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/PList.h"

namespace tz {

constexpr int kGridSize = 10;
// Every cell starts at most one idiom across and one down.
constexpr int kMaxIdioms = 2 * kGridSize * kGridSize;
// A meaning, and each meaning text under a cell, holds less than this many bytes.
constexpr size_t kMeanBytes = 400;

struct Cell {
  std::string text;          // its Chinese character (3 bytes)
  char sm = 0;               // accepted initial
  char sm2 = 0;              // second accepted initial of a shared cell; 0 when none
  int x = 0, y = 0;          // grid column and row, row 0 at the bottom
  std::vector<int> fathers;  // indices of the idioms through it, in file order
  char letter = 0;           // what the player typed; 0 when empty
  bool ok = false;           // locked: part of a solved idiom, or revealed by a tip
  bool accepts(char c) const { return c != 0 && (c == sm || (sm2 != 0 && c == sm2)); }
};

struct Idiom {
  int number = 0;          // N of its "term%d_%d" key: the number saved records use
  std::string term;        // its characters
  std::string mean;        // under kMeanBytes bytes
  bool ver = false;        // runs down
  std::vector<int> boxes;  // its cells in character order
};

enum class Swipe { Left, Right, Up, Down };

class Crossword {
 public:
  Crossword();  // empty: no cells, no idioms
  // Crossword `passNum` of a loaded crossword file. An idiom whose entry can't be played (a key
  // missing, too few positions, a coordinate off the grid, a letter not A to Z, characters that
  // are not whole 3-byte characters) is left out with one line on `log`.
  static Crossword build(const eng::ValueMap& file, int passNum, std::ostream& log);

  int passNum() const { return passNum_; }
  int ciNum() const { return ciNum_; }  // the file's idiom count, which the reward is paid on
  const std::vector<Cell>& cells() const { return cells_; }
  const std::vector<Idiom>& idioms() const { return idioms_; }
  const Cell& cell(int i) const { return cells_[i]; }
  const Idiom& idiom(int i) const { return idioms_[i]; }
  int cellAt(int x, int y) const;  // -1 when the position is empty or off the grid
  int idiomByNumber(int n) const;  // -1 when no idiom has that file number
  bool isSolved(int idiom) const;  // every cell holds an accepted letter
  int solvedCount() const;
  int unsolvedCount() const { return static_cast<int>(idioms_.size()) - solvedCount(); }
  // Solved, and it had something to solve: an empty crossword is never done.
  bool complete() const { return !idioms_.empty() && unsolvedCount() == 0; }

  // --- letters ---
  // Puts `letter` into cell i (a filled cell is emptied first, unsolving its solved idioms).
  // Returns the idioms of the cell that are solved afterwards, in the cell's order; they are
  // marked solved (their cells locked).
  std::vector<int> setTianKong(int i, char letter);
  void unsetTianKong(int i);
  void setCellOk(int i, bool ok) { cells_[i].ok = ok; }
  void updateChengYuWhenOK(int idiom, bool ok);

  // --- focus ---
  int curBox() const { return curBox_; }
  int curChengYu() const { return curChengYu_; }
  // Takes cell i as the selected cell and chooses the current idiom from the cell before.
  void addToSelectedSeqArr(int i);
  void clearSelection() { curBox_ = curChengYu_ = -1; }
  int verOf(int i) const;  // the idiom down through cell i, -1 when none
  int horOf(int i) const;  // the idiom across
  // Where the focus goes inside `idiom` from cell i: its first empty cell before i, else the next
  // cell when that is not locked; -1 when neither.
  int toNextForVer(int i, int idiom) const { return nextInIdiom(i, idiom); }
  int toNextForHor(int i, int idiom) const { return nextInIdiom(i, idiom); }
  // After a letter in cell i: on along the current idiom's direction first, then the other, else
  // the jump. -1 when nothing is left to select.
  int toNextSelectedPos(int i) const;
  // The first unlocked cell of the first unsolved idiom; -1 when all are solved.
  int jumpTpNextChengYu() const;
  // The next cell from the selected one in a direction, wrapping around the grid's edge; the
  // selected cell itself when it is alone in its row or column; -1 with no selection.
  int swipeTarget(Swipe d) const;
  // The meanings under cell i: across (horTitle + mean) and down (verTitle + mean), each cut to
  // less than kMeanBytes bytes at a character boundary.
  std::array<std::string, 2> meanings(int i, const std::string& verTitle,
                                      const std::string& horTitle) const;

 private:
  int nextInIdiom(int i, int idiom) const;
  bool inIdiom(int idiom, int i) const;

  int passNum_ = 0;
  int ciNum_ = 0;
  std::vector<Cell> cells_;
  std::vector<Idiom> idioms_;
  int grid_[kGridSize][kGridSize];
  int curBox_ = -1;
  int curChengYu_ = -1;
};

// --- the saved play state ("PlayData%d" and "PlayDataSummary%d") ---
// One "N,letters;" record per idiom holding a letter, in idiom order; a space for an empty cell.
std::string dumpPlayData(const Crossword& c);
// "solved/total,seconds,stars".
std::string dumpSummary(const Crossword& c, int playSeconds);
struct Summary {
  int solved = 0, total = 0;
};
// False when the text is not of the summary's shape.
bool readSummary(const std::string& text, Summary& out);
// Puts saved letters back (no celebration). A record naming no idiom of the crossword or with
// fewer letters than the idiom's cells is skipped, and so is a character that is neither a
// letter A to Z nor a space (that cell only); each skip is one line on `log`.
void restorePlayData(Crossword& c, const std::string& letters, std::ostream& log);

// --- scoring ---
// Coins a tip costs; below it the tip is refused and the no-coins notice comes.
constexpr int kTipPrice = 2;
// Coins paid by the rating button of the no-coins notice.
constexpr int kRatingReward = 50;
int starsFor(int playSeconds);  // 3 up to 300 s, 2 up to 600 s, else 1
int rewardFor(int ciNum);       // half the idioms, rounded down
// 1: last crossword of chapters 1 to 9; 2: the very last; 0: any other.
int finishKind(int passNum);
// The next crossword opens once at most three idioms are left unsolved.
constexpr bool opensNextCrossword(int unsolved) { return unsolved <= 3; }
// Whether the text is one or more whole 3-byte UTF-8 characters.
bool isWholeCharacters(const std::string& text);
// The longest prefix of `text` shorter than `limit` bytes that ends at a character boundary.
std::string cutAtCharacter(const std::string& text, size_t limit);

}  // namespace tz
