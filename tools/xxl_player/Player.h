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
#include "MenuWalk.h"
#include "SceneDump.h"

namespace xxlplayer {

class Player : public MenuWalk {
 public:
  static constexpr int kChapters = 10;

  Player(GameProcess& game, const IdiomBook& idioms, std::ostream& log)
      : MenuWalk(game, log, "xxl_player"), idioms_(idioms) {}

  // From the start menu, plays every level of chapters 1 to `chapters` in order, on a game with
  // no progress yet. After the last chapter of the game it also checks that the chapter's pages
  // show every level open. False after printing one failure line.
  bool play(int chapters);

  // Plays the boards and result dialogs by keys (arrows, Enter, Escape) instead of taps.
  void useKeys(bool keys) { keys_ = keys; }

  int levelsPlayed() const { return played_; }
  int misses() const { return misses_; }
  // Every idiom matched, once, in the order first matched.
  const std::vector<std::string>& matched() const { return matched_; }

 private:
  bool awaitBoard();
  bool clearBoard();
  // Reads the result dialog, checks it fits the level's place in its chapter and leaves it: to
  // the next level, or with `toPages` back to the level pages (inside a chapter).
  bool finishLevel(int chapter, int level, int levels, bool toPages);
  bool checkAllOpen(int chapter);

  const IdiomBook& idioms_;
  int played_ = 0, misses_ = 0;
  std::vector<std::string> matched_;
  std::set<std::string> matchedOnce_;
  bool keys_ = false;
};

}  // namespace xxlplayer
