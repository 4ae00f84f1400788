// The scripted player: walks the menus and plays the idiom match levels by touch, deciding each
// tap from what the scene dump shows.
#pragma once
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "IdiomBook.h"
#include "SceneDump.h"

namespace xxlplayer {

// Game seconds before the first look at a changing screen, and between two looks.
struct Pace {
  double first = 0, step = 0.25;
};

class Player {
 public:
  static constexpr int kChapters = 10;

  Player(GameProcess& game, const IdiomBook& idioms, std::ostream& log)
      : game_(game), idioms_(idioms), log_(log) {}

  // From the start menu, plays every level of chapters 1 to `chapters` in order, on a game with
  // no progress yet. After the last chapter of the game it also checks that the chapter's pages
  // show every level open. False after printing one failure line.
  bool play(int chapters);

  int levelsPlayed() const { return played_; }
  int misses() const { return misses_; }

 private:
  using Check = std::function<bool(const SceneDump&)>;

  bool fail(const std::string& what);
  // Dumps until `ok` holds, for at most 15 s of game time.
  bool until(const Check& ok, const std::string& waitingFor, Pace pace = {});
  // Waits for a screen and for its fade-in to end (nothing is touchable while screens fade).
  bool arrive(const std::string& screen, const std::string& name);
  bool tap(float x, float y);

  bool enterGame();
  bool openChapter(int chapter);
  // On the level pages: counts the levels and the open ones, and taps level `level`.
  bool openLevel(int chapter, int level, int& levels, int& open);
  bool awaitBoard();
  bool clearBoard();
  // Reads the result dialog, checks it fits the level's place in its chapter and leaves it: to
  // the next level, or with `toPages` back to the level pages (inside a chapter).
  bool finishLevel(int chapter, int level, int levels, bool toPages);
  bool checkAllOpen(int chapter);

  GameProcess& game_;
  const IdiomBook& idioms_;
  std::ostream& log_;
  SceneDump scene_;
  std::string where_ = "on the start menu";
  int played_ = 0, misses_ = 0;
};

}  // namespace xxlplayer
