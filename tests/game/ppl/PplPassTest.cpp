// One verse pass without a screen: what a tap selects, what an exchange costs, when the pass is won
// or lost (a bonus on the last move included), the hints' chances and the result it reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DBUtil.h"
#include "ppl/Pass.h"
#include "tests/game/ppl/PplTestSupport.h"

namespace {

const std::vector<std::string> kMarks = {"。", "，", "？", "！"};

// The numbers given, then zeros.
ppl::Random sequence(std::vector<long> seq) {
  auto at = std::make_shared<size_t>(0);
  return [seq, at] { return *at < seq.size() ? seq[(*at)++] : 0L; };
}

class PplPassTest : public ::testing::Test {
 protected:
  void TearDown() override { DBUtil::m_poemTableData.clear(); }

  // Chapter 2, pass 1 of `content`, scrambled by `seq`.
  ppl::Verdict start(const std::string& content, std::vector<long> seq) {
    PoemTableRow row;
    row.title = "题";
    row.content = content;
    DBUtil::m_poemTableData = {row};
    return pass.start(PassPara{2, 2, 1}, kMarks, sequence(std::move(seq)));
  }
  int tile(const std::string& zi) const {
    for (int i = 0; i < pass.board().tileCount(); ++i)
      if (pass.board().tiles[i].zi == zi) return i;
    return -1;
  }
  int tileOnHomeOf(const std::string& zi) const {
    const ppl::Tile& t = pass.board().tiles[tile(zi)];
    for (int i = 0; i < pass.board().tileCount(); ++i)
      if (pass.board().answers[pass.board().tiles[i].row][pass.board().tiles[i].col] == zi &&
          pass.board().tiles[i].zi != t.zi)
        return i;
    return -1;
  }
  ppl::Settled exchange(const std::string& a, const std::string& b) {
    EXPECT_EQ(pass.select(tile(a)).kind, ppl::Selection::Selected) << a;
    EXPECT_EQ(pass.select(tile(b)).kind, ppl::Selection::Exchange) << b;
    return pass.commitExchange();
  }

  ppl::Pass pass;
};

using ppltest::kRowCycle;
using ppltest::kRowVerse;
using ppltest::kShortVerse;
using ppltest::kTwoPairs;

TEST_F(PplPassTest, TheVerdictComesOnceTheBoardHasSettled) {
  struct Case {
    const char* name;
    const char* content;
    std::vector<long> seq;
    std::vector<std::pair<std::string, std::string>> moves;
    ppl::Verdict verdict;
    int left, stars, wrong;
  };
  // 乙 and 丁 trade cells and back: nothing is placed, two moves are spent.
  const std::vector<std::pair<std::string, std::string>> waste = {{"乙", "丁"}, {"乙", "丁"}};
  auto then = [](std::vector<std::pair<std::string, std::string>> a,
                 const std::vector<std::pair<std::string, std::string>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Case> cases = {
      {"solved with moves to spare",
       kShortVerse,
       kTwoPairs,
       {{"乙", "丙"}, {"丁", "戊"}},
       ppl::Verdict::Won,
       2,
       2,
       0},
      {"solved on the last move", kShortVerse, kTwoPairs, then(waste, {{"乙", "丙"}, {"丁", "戊"}}),
       ppl::Verdict::Won, 0, 0, 0},
      {"the last move leaves it unsolved", kShortVerse, kTwoPairs, then(waste, then(waste, {})),
       ppl::Verdict::Lost, 0, 0, 4},
      {"moves left, not solved",
       kShortVerse,
       kTwoPairs,
       {{"乙", "丙"}},
       ppl::Verdict::Playing,
       3,
       0,
       2},
      // The bonus solves the rest of the row inside the count of the last move.
      {"a row bonus solves it on the last move", kRowVerse, kRowCycle,
       then(waste, then(waste, then(waste, {{"庚", "己"}}))), ppl::Verdict::Won, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(start(c.content, c.seq), ppl::Verdict::Playing);
    ppl::Verdict got = ppl::Verdict::Playing;
    for (size_t i = 0; i < c.moves.size(); ++i) {
      const ppl::Settled s = exchange(c.moves[i].first, c.moves[i].second);
      // Only the move that decides says so.
      if (i + 1 < c.moves.size()) {
        ASSERT_EQ(s.verdict, ppl::Verdict::Playing) << "move " << i;
      }
      got = s.verdict;
    }
    EXPECT_EQ(got, c.verdict);
    EXPECT_EQ(pass.verdict(), c.verdict);
    const ppl::Result r = pass.result();
    EXPECT_EQ(r.won, c.verdict == ppl::Verdict::Won);
    EXPECT_EQ(pass.leftSteps(), c.left);
    EXPECT_EQ(r.leftSteps, r.won ? c.left : 0);
    EXPECT_EQ(r.totalSteps, r.won ? pass.budget() : 0);
    EXPECT_EQ(r.stars, c.stars);
    EXPECT_EQ(r.reward, r.won ? c.left : 0);
    EXPECT_EQ(r.wrong, c.wrong);
  }
}

TEST_F(PplPassTest, TheBonusOnTheLastMoveReportsItsWorkButNoPraiseAfterIt) {
  start(kRowVerse, kRowCycle);
  for (int i = 0; i < 6; ++i) exchange("乙", "丁");
  const ppl::Settled s = exchange("庚", "己");
  int sweeps = 0, praiseAfterSweep = 0, moved = 0;
  for (const ppl::Event& e : s.events) {
    sweeps += e.kind == ppl::Event::Bonus;
    praiseAfterSweep += sweeps > 0 && e.kind == ppl::Event::Praise && e.tile == tile("庚");
    moved += e.kind == ppl::Event::Moved;
  }
  EXPECT_EQ(sweeps, 1);
  EXPECT_EQ(praiseAfterSweep, 0);
  EXPECT_GT(moved, 0);
}

TEST_F(PplPassTest, WhatATapSelects) {
  start(kShortVerse, kTwoPairs);
  // Locked and punctuation tiles are not for selecting.
  EXPECT_EQ(pass.select(tile("甲")).kind, ppl::Selection::Ignored);
  EXPECT_EQ(pass.select(tile("。")).kind, ppl::Selection::Ignored);
  EXPECT_EQ(pass.select(-1).kind, ppl::Selection::Ignored);
  // A second tap takes the selection back for free.
  EXPECT_EQ(pass.select(tile("乙")).kind, ppl::Selection::Selected);
  EXPECT_TRUE(pass.isSelected(tile("乙")));
  EXPECT_EQ(pass.select(tile("乙")).kind, ppl::Selection::Deselected);
  EXPECT_EQ(pass.sel1(), -1);
  EXPECT_EQ(pass.leftSteps(), 4);
  // The second selection costs a move; the budget dropping to three says so.
  pass.select(tile("乙"));
  const ppl::Selection s = pass.select(tile("丁"));
  EXPECT_EQ(s.kind, ppl::Selection::Exchange);
  EXPECT_EQ(s.a, tile("乙"));
  EXPECT_EQ(s.b, tile("丁"));
  EXPECT_TRUE(s.threeLeft);
  EXPECT_EQ(pass.leftSteps(), 3);
  // Nothing is selected while the tiles fly.
  EXPECT_EQ(pass.select(tile("丙")).kind, ppl::Selection::Ignored);
  pass.commitExchange();
  EXPECT_FALSE(pass.exchanging());
  EXPECT_FALSE(pass.isSelected(tile("乙")) || pass.isSelected(tile("丁")));
  EXPECT_FALSE(exchange("乙", "丁").verdict == ppl::Verdict::Won);
  EXPECT_EQ(pass.leftSteps(), 2);
  pass.select(tile("乙"));
  EXPECT_FALSE(pass.select(tile("丙")).threeLeft);
  pass.commitExchange();
  // After the pass is decided nothing more is selected.
  exchange("丁", "戊");
  ASSERT_EQ(pass.verdict(), ppl::Verdict::Won);
  EXPECT_EQ(pass.select(tile("乙")).kind, ppl::Selection::Ignored);
}

TEST_F(PplPassTest, HintsOnceAPassAndTheSearchCostsNoMove) {
  start(kShortVerse, kTwoPairs);
  EXPECT_EQ(ppl::hintPrice(ppl::Hint::Title), 1);
  EXPECT_EQ(ppl::hintPrice(ppl::Hint::Meaning), 2);
  EXPECT_EQ(ppl::hintPrice(ppl::Hint::Search), 2);
  // Too few coins spends the chance of the title and meaning hints all the same.
  EXPECT_EQ(pass.buyHint(ppl::Hint::Title, 1), ppl::HintAnswer::Bought);
  EXPECT_EQ(pass.buyHint(ppl::Hint::Title, 50), ppl::HintAnswer::Ignored);
  EXPECT_EQ(pass.buyHint(ppl::Hint::Meaning, 1), ppl::HintAnswer::NoCoins);
  EXPECT_EQ(pass.buyHint(ppl::Hint::Meaning, 50), ppl::HintAnswer::Ignored);
  // The search hint asks for a selected tile and can be bought again and again.
  EXPECT_EQ(pass.buyHint(ppl::Hint::Search, 50), ppl::HintAnswer::NoSelection);
  pass.select(tile("乙"));
  EXPECT_EQ(pass.buyHint(ppl::Hint::Search, 1), ppl::HintAnswer::NoCoins);
  EXPECT_EQ(pass.buyHint(ppl::Hint::Search, 2), ppl::HintAnswer::Bought);
  const ppl::Selection s = pass.searchExchange();
  ASSERT_EQ(s.kind, ppl::Selection::Exchange);
  EXPECT_EQ(s.b, tile("丙"));
  EXPECT_EQ(pass.buyHint(ppl::Hint::Search, 50), ppl::HintAnswer::Ignored);  // flying
  pass.commitExchange();
  EXPECT_EQ(pass.leftSteps(), 4);
  EXPECT_EQ(pass.board().tiles[tile("乙")].state, BOX_STATE_OK);
  // A new pass gives the chances back.
  start(kShortVerse, kTwoPairs);
  EXPECT_EQ(pass.buyHint(ppl::Hint::Meaning, 2), ppl::HintAnswer::Bought);
}

TEST_F(PplPassTest, AShuffleThatLeavesNothingToDoIsWonAtTheStart) {
  EXPECT_EQ(start(kShortVerse, {}), ppl::Verdict::Won);
  EXPECT_EQ(pass.budget(), 0);
  EXPECT_EQ(pass.result().stars, 0);
  EXPECT_TRUE(pass.result().won);
  const int first = pass.serial();
  start(kShortVerse, kTwoPairs);
  EXPECT_NE(pass.serial(), first);
}

TEST(PplRules, TheRatingOfferAndTheNextPass) {
  struct Offer {
    int pass;
    long draw;
    bool rated, offered;
  };
  for (const Offer& o :
       {Offer{5, 1, false, true}, Offer{5, 9, false, true}, Offer{4, 1, false, false},
        Offer{5, 2, false, false}, Offer{80, 17, true, false}})
    EXPECT_EQ(ppl::offersRating(o.pass, o.draw, o.rated), o.offered)
        << o.pass << " " << o.draw << " " << o.rated;
  EXPECT_EQ(ppl::nextPassNumber(1, 80), 2);
  EXPECT_EQ(ppl::nextPassNumber(80, 80), 80);
}

}  // namespace
