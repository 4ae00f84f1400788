// The scripted verse player: walks the menus and plays the verse passes by touch, deciding each
// exchange from what the scene dump shows and the verse the content database holds.
#pragma once
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "SceneDump.h"
#include "VerseBook.h"

namespace pplplayer {

using xxlplayer::GameProcess;
using xxlplayer::SceneDump;

// One tile as the dump shows it.
struct Tile {
  std::string zi;
  float x = 0, y = 0;
  int col = -1, row = -1;
  bool locked = false, punct = false;
};

struct Board {
  std::vector<Tile> tiles;
  std::map<std::pair<int, int>, std::string> want;  // (col, row) -> the character of that cell
  int left = -1, total = -1;                        // the move label "left/total"
  bool wrong(const Tile& t) const;
  int wrongCount() const;
};

class Player {
 public:
  Player(GameProcess& game, const VerseBook& verses, std::ostream& log)
      : game_(game), verses_(verses), log_(log) {}

  // From the start menu, plays every pass of chapters 1 to `chapters` on a game with no progress
  // yet.
  bool play(int chapters);

  // Plays the tutorial, the boards and the dialogs by keys (arrows, Enter, Space, Escape) instead
  // of taps; the hints, bought by taps, are left out.
  void useKeys(bool keys) { keys_ = keys; }

  int passesPlayed() const { return played_; }
  int losses() const { return lost_; }
  int stars() const { return stars_; }

 private:
  using Check = std::function<bool(const SceneDump&)>;

  bool fail(const std::string& what);
  bool until(const Check& ok, const std::string& waitingFor, double first = 0, double step = 0.25);
  bool arrive(const std::string& screen, const std::string& name);
  bool send(const std::vector<std::string>& lines);
  bool tap(float x, float y);

  bool enterGame();
  bool openChapter(int chapter);
  bool openFirstPass(int chapter);
  bool tutorial();
  bool awaitBoard(const Verse& v);
  bool readBoard(const Verse& v, Board& b);
  bool exchange(const Tile& a, const Tile& b, const Verse& v);
  // Two taps, then a look: a move is charged unless `free`, or the result dialog opened.
  bool twoTaps(float ax, float ay, float bx, float by, const Verse& v, bool free,
               const std::string& what);
  bool win(const Verse& v);
  bool lose(const Verse& v);
  bool useHints(const Verse& v);
  // Waits for the result dialog's panel to land; then checks what it shows and taps `button`.
  bool finish(const Verse& v, bool won, const std::string& button);

  GameProcess& game_;
  const VerseBook& verses_;
  std::ostream& log_;
  SceneDump scene_;
  std::string where_ = "on the start menu";
  int played_ = 0, lost_ = 0, stars_ = 0, ratingSeen_ = 0;
  bool keys_ = false;
};

}  // namespace pplplayer
