// Pass: one PPL pass as plain rules. The verse's board, the two-tile selection, the move budget,
// the exchange committed when the screen asks, the verdict decided once the board has settled, the
// hints' prices and once-a-pass chances, and the result's stars and reward. It draws nothing and
// calls nobody: every step returns what happened, and the screen draws that afterwards.
#pragma once
#include <string>
#include <vector>

#include "ppl/QiPan.h"
#include "ppl/ShiCi.h"
#include "shell/PassPara.h"

namespace ppl {

enum class Verdict { Playing, Won, Lost };

// What a tap on a tile did.
struct Selection {
  enum Kind { Ignored, Selected, Deselected, Exchange };
  Kind kind = Ignored;
  int a = -1, b = -1;      // Exchange: the first and the second tile, which now fly
  bool threeLeft = false;  // Exchange: the budget has just dropped to exactly three
};

// What a committed exchange did.
struct Settled {
  int a = -1, b = -1;  // the tiles that traded cells, both deselected now; -1 when none flew
  Events events;       // what the correctness pass did, in order
  Verdict verdict = Verdict::Playing;  // what this exchange decided
};

enum class Hint { Title, Meaning, Search };
enum class HintAnswer {
  Ignored,      // spent this pass, or an exchange is flying
  NoSelection,  // the search hint needs a selected tile
  NoCoins,      // the balance is short of the price (a title or meaning chance is spent too)
  Bought,       // the caller takes the price
};
int hintPrice(Hint h);

// What the result dialog shows and the store keeps.
struct Result {
  bool won = false;
  int totalSteps = 0;  // the budget; 0 when lost
  int leftSteps = 0;   // 0 when lost
  int wrong = 0;       // tiles not right when the pass ended
  int stars = 0;
  int reward = 0;  // coins the pass pays
};

// Whether the result dialog offers the rating dialog instead of an advert: on pass 5 or later, one
// draw in eight, until the player has rated.
bool offersRating(int pass, long draw, bool rated);
// The pass after `pass` in a chapter of `chapterSize` passes; the last one stays.
int nextPassNumber(int pass, int chapterSize);

class Pass {
 public:
  // Sets up the pass of `para` afresh: its verse from the chapter's loaded rows, tiles with the
  // first 3 bytes of each of `marks` as punctuation, the pre-placed tiles and the scramble drawn
  // from `rnd`, the start check and the budget. Won when nothing is left out of place.
  Verdict start(const PassPara& para, const std::vector<std::string>& marks, const Random& rnd);

  // A tap on a tile: selects or deselects it; the second selection starts an exchange and costs a
  // move. Ignored while an exchange flies, after the pass is decided, and on punctuation or a
  // locked tile.
  Selection select(int tile);
  // The flying exchange has landed: its tiles trade cells, the board settles, and the pass is
  // decided. Won when the verse is solved, also on the last move; lost when the last move is made
  // and it is not.
  Settled commitExchange();

  // Asks for a hint with `coins` in hand. A title or meaning hint can be asked once a pass.
  HintAnswer buyHint(Hint h, int coins);
  // After a bought search hint: the tile that belongs on the selected tile's cell flies there as
  // an exchange that costs no move. Ignored when no tile fits; nothing moves.
  Selection searchExchange();

  Result result() const;

  const ShiCi& shiCi() const { return shiCi_; }
  const QiPan& board() const { return board_; }
  int leftSteps() const { return left_; }
  int budget() const { return board_.scrambledNum; }
  bool exchanging() const { return exchanging_; }
  int sel1() const { return sel1_; }
  int sel2() const { return sel2_; }
  bool isSelected(int tile) const { return tile >= 0 && (tile == sel1_ || tile == sel2_); }
  bool titleTipUsed() const { return titleUsed_; }
  bool meanTipUsed() const { return meanUsed_; }
  Verdict verdict() const { return verdict_; }
  // Counts the passes started: what belongs to one pass can tell it is no longer on.
  int serial() const { return serial_; }

 private:
  bool selectable(int tile) const;

  ShiCi shiCi_;  // keeps its verse when a pass number has no row
  QiPan board_;
  int left_ = 0;
  bool exchanging_ = false;
  int sel1_ = -1, sel2_ = -1;
  bool titleUsed_ = false, meanUsed_ = false;
  Verdict verdict_ = Verdict::Playing;
  int serial_ = 0;
};

}  // namespace ppl
