// Pass: selection, budget, exchanges, the verdict, hints and the result of one PPL pass.
#include "ppl/Pass.h"

namespace ppl {

int hintPrice(Hint h) { return h == Hint::Title ? 1 : 2; }

bool offersRating(int pass, long draw, bool rated) { return pass >= 5 && draw % 8 == 1 && !rated; }

int nextPassNumber(int pass, int chapterSize) { return pass < chapterSize ? pass + 1 : pass; }

Verdict Pass::start(const PassPara& para, const std::vector<std::string>& marks,
                    const Random& rnd) {
  ++serial_;
  left_ = 0;
  exchanging_ = false;
  sel1_ = sel2_ = -1;
  titleUsed_ = meanUsed_ = false;
  verdict_ = Verdict::Playing;
  shiCi_.parseTiMu(para);
  board_.initByShici(shiCi_);
  board_.makeTiles(shiCi_, marks);
  board_.putZi(board_.genOkZiList(para.chapter, rnd), rnd);
  int locked = 0;
  Events quiet;
  const int correct = board_.checkResultForInit(locked, quiet);
  board_.scrambledNum -= locked;
  left_ = board_.scrambledNum;
  if (board_.isSolved(correct)) verdict_ = Verdict::Won;
  return verdict_;
}

bool Pass::selectable(int tile) const {
  if (exchanging_ || verdict_ != Verdict::Playing) return false;
  if (tile < 0 || tile >= board_.tileCount()) return false;
  const Tile& t = board_.tiles[tile];
  return t.type != BOX_TYPE_PUNCT && t.state != BOX_STATE_OK;
}

Selection Pass::select(int tile) {
  Selection s;
  if (!selectable(tile)) return s;
  if (isSelected(tile)) {
    (tile == sel1_ ? sel1_ : sel2_) = -1;
    s.kind = Selection::Deselected;
    return s;
  }
  if (sel1_ < 0) {
    sel1_ = tile;
    s.kind = Selection::Selected;
    return s;
  }
  if (sel2_ >= 0) return s;
  sel2_ = tile;
  exchanging_ = true;
  --left_;
  s.kind = Selection::Exchange;
  s.a = sel1_;
  s.b = sel2_;
  s.threeLeft = left_ == 3;
  return s;
}

Settled Pass::commitExchange() {
  Settled s;
  if (exchanging_ && sel1_ >= 0 && sel2_ >= 0) {
    s.a = sel1_;
    s.b = sel2_;
    board_.exchange(s.a, s.b);
    board_.checkResult(s.events, left_ != 0);
    if (board_.solvedNow())
      verdict_ = Verdict::Won;
    else if (left_ == 0)
      verdict_ = Verdict::Lost;
    s.verdict = verdict_;
  }
  sel1_ = sel2_ = -1;
  exchanging_ = false;
  return s;
}

HintAnswer Pass::buyHint(Hint h, int coins) {
  bool* used = h == Hint::Title ? &titleUsed_ : h == Hint::Meaning ? &meanUsed_ : nullptr;
  if (used) {
    if (*used) return HintAnswer::Ignored;
    // A press without the coins spends the chance all the same.
    *used = true;
  } else {
    if (exchanging_) return HintAnswer::Ignored;
    if (sel1_ < 0) return HintAnswer::NoSelection;
  }
  return coins >= hintPrice(h) ? HintAnswer::Bought : HintAnswer::NoCoins;
}

Selection Pass::searchExchange() {
  Selection s;
  if (exchanging_ || sel1_ < 0) return s;
  const Tile& t = board_.tiles[sel1_];
  const int u = board_.findOkZiPartner(t.col, t.row);
  if (u < 0 || u == sel1_) return s;
  sel2_ = u;
  exchanging_ = true;
  s.kind = Selection::Exchange;
  s.a = sel1_;
  s.b = sel2_;
  return s;
}

Result Pass::result() const {
  Result r;
  r.won = verdict_ == Verdict::Won;
  r.wrong = board_.wrongCount();
  if (r.won) {
    r.totalSteps = board_.scrambledNum;
    r.leftSteps = left_;
    r.stars = starsFor(r.totalSteps, r.leftSteps);
    r.reward = r.leftSteps;
  }
  return r;
}

}  // namespace ppl
