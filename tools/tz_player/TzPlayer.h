// The crossword player: walks the menus and solves every crossword by touch, reading cells, keys
// and buttons from the scene dump; along the way it leaves some crosswords halfway and checks
// their letters come back, uses the tip button and moves the focus by swipes.
#pragma once
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Answers.h"
#include "MenuWalk.h"

namespace tzplayer {

using xxlplayer::GameProcess;

class TzPlayer : public xxlplayer::MenuWalk {
 public:
  static constexpr int kChapters = 10;
  static constexpr int kChapterSizes[kChapters] = {4, 8, 12, 12, 12, 24, 28, 28, 36, 36};

  // `restart` starts the game again on the same data directory after it was stopped.
  TzPlayer(GameProcess& game, const Answers& answers, std::ostream& log,
           std::function<bool(std::string&)> restart)
      : MenuWalk(game, log, "tz_player"), answers_(answers), restart_(std::move(restart)) {}

  // From the start menu, solves crosswords 1 to `last` in order on a game with no progress yet.
  bool play(int last);

  int played() const { return played_; }
  int leftHalfway() const { return halfway_; }
  int tips() const { return tips_; }
  int swipes() const { return swipes_; }

 private:
  struct Cell {
    float x = 0, y = 0;
    std::string text;  // empty, a typed letter, or the character once solved
    bool selected = false;
  };
  struct Board {
    std::map<std::pair<int, int>, Cell> cells;  // by grid column and row
    std::map<char, std::pair<float, float>> keys;
    std::map<std::string, std::pair<float, float>> buttons;
    int dialog = -1;
    std::string score;
  };
  enum class Way { ReturnButton, BackKey, Stop };

  Board readBoard() const;
  bool look();  // one dump
  // Waits for crossword p's board: its cells where the file puts them, no dialog.
  bool awaitBoard(int p);
  // Types the answer of every cell not yet solved, by tapping the cell and then its key.
  bool solveByTaps(int p, const Board& b);
  // Follows the focus: types into the selected cell, swiping now and then, until all are solved.
  bool solveByFocus(int p);
  bool useTip(int p);
  bool swipe(int p, int direction);
  bool leaveHalfway(int p, int chapter, int level, Way way);
  // Waits for the result dialog, checks its kind and buttons, and presses `button`.
  bool finish(int p, bool chapterEnd, bool gameEnd, const std::string& button);
  bool backToCrossword(int p, int chapter, int level, bool fromStart);

  const Answers& answers_;
  std::function<bool(std::string&)> restart_;
  int played_ = 0, halfway_ = 0, tips_ = 0, swipes_ = 0;
};

}  // namespace tzplayer
