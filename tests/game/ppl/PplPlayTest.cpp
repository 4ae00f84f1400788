// PPL play on the real layer: selecting and exchanging, the move budget and its toast, winning and
// losing on the last move, a pass won at once, bonus tiles, hints, praise, the result's stars,
// score and unlock, the tutorial, the rating dialog and the ways back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <variant>

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "menus/ListLayer.h"
#include "ppl/SimpleDlgLayer.h"
#include "ppl/TipDlgLayer.h"
#include "tests/game/ppl/PplTestSupport.h"
#include "tests/game/shell/KillAtFinish.h"

using namespace eng;
using ppltest::kExchange;
using ppltest::kLanded;

// Plays PPL passes by taps on tiles and buttons under simulated time, then reads the board, the
// stored progress, the recorded sounds and the result dialog. The helper startTwoPairs gives many
// cases the same known board: it loads one verse, scripts the scramble, opens the pass and waits
// for the landing. Verses and the number sequence have to be set before start(), because the
// scramble uses them while the pass opens. Cases that run several rounds open a fresh pass for
// each, so layer_ always refers to the round in hand.
class PplPlayTest : public ppltest::PplTest {
 protected:
  // Chapter 2, pass 1: 甲 locked, 乙/丙 and 丁/戊 on each other's cells, four moves.
  void startTwoPairs() {
    useVerses({ppltest::kShortVerse});
    useSequence(ppltest::kTwoPairs);
    ASSERT_NE(start(2, 1), nullptr);
    run().wait(kLanded);
    // Drops the sounds of the opening, so that effect counts in the tests start from zero.
    audio().clear();
    // The four tiles off their cells give four moves, although two exchanges are enough to solve
    // the board. The outcomes and star counts below rest on this spare of two.
    ASSERT_EQ(layer_->leftSteps(), 4);
  }
  std::string stepLabel() const {
    return layer_->getChildByTag<Label>(GameLayer::kStepTag)->getString();
  }
};

TEST_F(PplPlayTest, TheBoardStartsWithItsBudgetLockedTilesAndPunctuationInPlace) {
  startTwoPairs();
  EXPECT_EQ(stepLabel(), "4/4");
  EXPECT_EQ(box("甲")->state(), BOX_STATE_OK);
  EXPECT_EQ(box("甲")->face()->describe(), "ok_state.png");
  Box* stop = box("。");
  EXPECT_EQ(stop->getType(), BOX_TYPE_PUNCT);
  // The stop is the sixth character, so it belongs at column 5 of row 0; getPosByIndex takes the
  // column first.
  EXPECT_EQ(stop->getPosition(), Vec2(pan().getPosByIndex(5, 0).x, pan().getPosByIndex(5, 0).y));
  // Neither a locked tile nor punctuation can be selected.
  tap(box("甲"));
  tap(stop);
  EXPECT_EQ(layer_->selBox1(), nullptr);
  // A refused tap is silent too. This holds only because startTwoPairs cleared the record after
  // the landing.
  EXPECT_TRUE(audio().effects().empty());
  for (int tag : {GameLayer::kTileMenuTag, GameLayer::kFrameTag, GameLayer::kCtrlBgTag,
                  GameLayer::kCtrlMenuTag, GameLayer::kCoinTag, GameLayer::kScoreTag,
                  GameLayer::kStepCaptionTag, GameLayer::kStepTag})
    EXPECT_NE(layer_->getChildByTag(tag), nullptr) << tag;
  EXPECT_EQ(layer_->getChildByTag(GameLayer::kCtrlMenuTag)->getPositionX(), 0);
}

TEST_F(PplPlayTest, SelectingTwiceDeselectsForFreeAndAnExchangeCostsOneMove) {
  startTwoPairs();
  Box* a = box("乙");
  tap(a);
  EXPECT_TRUE(a->isSelectedTile());
  EXPECT_NE(a->face()->getChildByTag(Box::kSelMarkTag), nullptr);
  EXPECT_EQ(layer_->selBox1(), a);
  tap(a);
  EXPECT_FALSE(a->isSelectedTile());
  EXPECT_EQ(a->face()->getChildByTag(Box::kSelMarkTag), nullptr);
  EXPECT_EQ(layer_->selBox1(), nullptr);
  EXPECT_EQ(layer_->leftSteps(), 4);
  // Selecting and deselecting play one row sound each. Adding up the six names keeps the check
  // independent of which of them is played.
  EXPECT_EQ(effectCount("row0.mp3") + effectCount("row1.mp3") + effectCount("row2.mp3") +
                effectCount("row3.mp3") + effectCount("row4.mp3") + effectCount("row5.mp3"),
            2);

  // 乙 and 丁 are both wrong and stay wrong after trading cells.
  Box* b = box("丁");
  // Both places are read before the taps, since the tiles have traded them by the time they are
  // compared.
  const Vec2 pa = a->getPosition(), pb = b->getPosition();
  tap(a);
  tap(b);
  EXPECT_TRUE(layer_->isExchanging());
  // The move is charged at the second tap, while the tiles are still in flight.
  EXPECT_EQ(layer_->leftSteps(), 3);
  tap(box("丙"));  // ignored while the tiles fly
  EXPECT_FALSE(box("丙")->isSelectedTile());
  run().wait(kExchange);
  EXPECT_FALSE(layer_->isExchanging());
  EXPECT_EQ(a->getPosition(), pb);
  EXPECT_EQ(b->getPosition(), pa);
  EXPECT_FALSE(a->isSelectedTile() || b->isSelectedTile());
  EXPECT_EQ(stepLabel(), "3/4");
  // The budget just dropped to three: the one toast that says so.
  EXPECT_EQ(toasts("only_three_tip.png"), 1);
  exchange(useful());
  EXPECT_EQ(layer_->leftSteps(), 2);
  // Two moves left adds no second toast; the one counted here is still the toast from three.
  EXPECT_EQ(toasts("only_three_tip.png"), 1);
}

TEST_F(PplPlayTest, TheLastMoveWinsWhenItSolvesAndLosesWhenItDoesNot) {
  struct Case {
    const char* name;
    // One wasted exchange joins the two pairs into a ring of four tiles, which takes three useful
    // exchanges: 1 + 3 uses up the four moves. Further wasted ones split the ring into pairs and
    // join it again by turns, so after four of them all four tiles are still wrong.
    int wasted;  // exchanges that place nothing, made first
    bool won;
  };
  for (const Case& c : {Case{"win on the last move", 1, true}, Case{"lose on it", 4, false}}) {
    SCOPED_TRACE(c.name);
    // Set again in each round, because the win in the first round raises the unlocked pass to 2.
    g_userData.allScore = 50;
    g_userData.stages[1].enableQuestionNum = 1;
    startTwoPairs();
    for (int i = 0; i < c.wasted; ++i) exchange(wasteful());
    // In the losing round no move is left by now, so solve() returns without an exchange.
    solve();
    EXPECT_EQ(layer_->leftSteps(), 0);
    // A win holds its dialog back for 2.5 s, while a loss shows it almost at once.
    run().wait(c.won ? 2.6 : 0.1);
    FinishDlgLayer* dlg = dialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->para().bGameOver, !c.won);
    // A lost pass reports a total of 0 rather than its budget of four.
    EXPECT_EQ(dlg->para().totalStepNum, c.won ? 4 : 0);
    EXPECT_EQ(dlg->para().leftStepNum, 0);
    EXPECT_EQ(dlg->para().wrongNum, c.won ? 0 : 4);
    EXPECT_EQ(dlg->starNum(), 0);
    // The reward comes from moves left over, so a win on the last move unlocks the next pass but
    // adds nothing to the 50.
    EXPECT_EQ(g_userData.allScore, 50);
    EXPECT_EQ(g_userData.stages[1].enableQuestionNum, c.won ? 2 : 1);
    EXPECT_EQ(effectCount(c.won ? "finish2.mp3" : "gameover.mp3"), 1);
    // The next button only after a win; the lost panel shows the wrong-tile count.
    EXPECT_EQ(dlg->menu()->getChildren()[2]->isVisible(), c.won);
    auto* wrongNum = dlg->panel()->getChildByTag<LabelAtlas>(FinishDlgLayer::kWrongNumTag);
    EXPECT_EQ(wrongNum != nullptr, !c.won);
    if (wrongNum) {
      EXPECT_EQ(wrongNum->getString(), "4");
    }
    EXPECT_EQ(dlg->panel()->getChildByTag(FinishDlgLayer::kPoemTextTag) != nullptr, c.won);
  }
}

TEST_F(PplPlayTest, AWinStoresStarsNeverLowersThemAndPaysTheMovesLeft) {
  g_userData.stages[1].questions[0].starNum = 3;
  g_userData.stages[1].starNum = 3;
  startTwoPairs();
  solve();  // two exchanges, two moves left of four
  EXPECT_EQ(layer_->leftSteps(), 2);
  EXPECT_EQ(dialog(), nullptr);  // the dialog waits 2.5 s
  run().wait(2.6);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->starNum(), 2);
  EXPECT_EQ(dialog()->rewardNum(), 2);
  EXPECT_EQ(g_userData.allScore, 52);
  EXPECT_EQ(g_userData.stages[1].questions[0].starNum, 3);
  EXPECT_EQ(g_userData.stages[1].starNum, 3);
  EXPECT_EQ(settings().getInt("2_EnableQuestionNum", 0), 2);
  EXPECT_EQ(settings().getInt("All_Score", 0), 52);
  EXPECT_NE(dialog()->poemMoreText().find("全文"), std::string::npos);
  EXPECT_NE(dialog()->poemMoreText().find("赏析内容"), std::string::npos);
  EXPECT_EQ(audio().music().back(), "finishDlg.mp3");

  // Played again from the dialog once its panel has landed, with a new scramble and a fresh
  // budget.
  useSequence(ppltest::kTwoPairs);
  run().wait(2.5);
  tap(dialog()->menu()->getChildren()[1].get());
  run().wait(0.6);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(layer_->leftSteps(), 4);
  EXPECT_EQ(layer_->passPara().pass, 1);
}

TEST_F(PplPlayTest, AShuffleThatSolvesTheVerseIsWonAtOnceWithNoMoves) {
  useVerses({ppltest::kShortVerse});
  useSequence({});  // every tile lands on its own cell
  ASSERT_NE(start(2, 1), nullptr);
  EXPECT_EQ(layer_->leftSteps(), 0);
  // The two waits bracket the 2.5 s delay: no dialog after 2.4 s, and one after 2.6 s.
  run().wait(2.4);
  EXPECT_EQ(dialog(), nullptr);
  run().wait(0.2);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_FALSE(dialog()->para().bGameOver);
  EXPECT_EQ(dialog()->para().totalStepNum, 0);
  // With no moves to save there are no stars, yet the pass counts as won and opens the next one.
  EXPECT_EQ(dialog()->starNum(), 0);
  EXPECT_EQ(g_userData.stages[1].enableQuestionNum, 2);
}

// 庚 carries the row bonus; placing it solves the row without moves, also on the last move.
TEST_F(PplPlayTest, ARowBonusSolvesTheRowWithoutMovesAndItsEffectPlays) {
  struct Case {
    const char* name;
    int wasted;  // moves that place nothing, made first
    int left, stars;
  };
  for (const Case& c : {Case{"with moves to spare", 0, 6, 3}, Case{"on the last move", 6, 0, 0}}) {
    SCOPED_TRACE(c.name);
    g_userData.stages[1].enableQuestionNum = 1;
    useVerses({ppltest::kRowVerse});
    useSequence(ppltest::kRowCycle);
    ASSERT_NE(start(2, 1), nullptr);
    run().wait(kLanded);
    ASSERT_EQ(box("庚")->state(), BOX_STATE_YIZI);
    ASSERT_NE(box("庚")->face()->getChildByTag(Box::kBonusMarkTag), nullptr);
    ASSERT_EQ(layer_->leftSteps(), 7);
    // 乙 and 丁 trade cells and back: nothing is placed.
    for (int i = 0; i < c.wasted; ++i) exchange({box("乙"), box("丁")});
    audio().clear();
    ASSERT_EQ(layer_->boxes()[pan().tileAt(6, 0)], box("己"));
    exchange({box("庚"), box("己")});
    EXPECT_EQ(layer_->leftSteps(), c.left);
    EXPECT_EQ(effectCount("spec.mp3"), 1);
    bool sweep = false;
    for (const auto& e : scene()) sweep = sweep || e.image.rfind("e_h_", 0) == 0;
    EXPECT_TRUE(sweep);
    for (Box* b : layer_->boxes()) EXPECT_EQ(b->state(), BOX_STATE_OK) << b->zi;
    run().wait(2.6);
    FinishDlgLayer* dlg = dialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->para().bGameOver);
    EXPECT_EQ(dlg->para().wrongNum, 0);
    EXPECT_EQ(dlg->starNum(), c.stars);
    EXPECT_TRUE(dlg->menu()->getChildren()[2]->isVisible());  // next
    EXPECT_EQ(effectCount("finish2.mp3"), 1);
    EXPECT_EQ(effectCount("gameover.mp3"), 0);
    EXPECT_EQ(g_userData.stages[1].enableQuestionNum, 2);
  }
}

TEST_F(PplPlayTest, HintsCostTheirScoreOncePerPassAndSearchIsFree) {
  startTwoPairs();
  g_userData.allScore = 50;
  tap(layer_->titleTipItem());
  tap(layer_->titleTipItem());  // spent: nothing
  // The title hint costs 1, so two charges would have left 48.
  EXPECT_EQ(g_userData.allScore, 49);
  run().wait(1.1);
  auto* title = layer_->getChildByTag<Label>(GameLayer::kTitleLabelTag);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "题1      〔唐〕某");
  EXPECT_EQ(title->getPosition(), Vec2(360, 750));

  tap(layer_->meanTipItem());
  tap(layer_->meanTipItem());
  // The meaning hint costs 2, again charged once: 49 becomes 47.
  EXPECT_EQ(g_userData.allScore, 47);
  EXPECT_EQ(settings().getInt("All_Score", 0), 47);
  run().wait(1.1);
  Node* mean = layer_->getChildByTag(GameLayer::kMeanPanelTag);
  ASSERT_NE(mean, nullptr);
  EXPECT_EQ(mean->describe(), "mean_bg.png");
  EXPECT_EQ(mean->getPosition(), Vec2(360, 1120));

  // Search without a selection: a toast, no charge.
  tap(layer_->searchTipItem());
  EXPECT_EQ(toasts("sel_first_tip.png"), 1);
  EXPECT_EQ(g_userData.allScore, 47);
  // With 乙 selected the search brings 丙 onto its cell for 2 and no move.
  tap(box("乙"));
  tap(layer_->searchTipItem());
  EXPECT_EQ(g_userData.allScore, 45);
  run().wait(kExchange);
  EXPECT_EQ(layer_->leftSteps(), 4);
  // 乙 and 丙 lie on each other's cells, so the one search locks both.
  EXPECT_EQ(box("乙")->state(), BOX_STATE_OK);
  EXPECT_EQ(box("丙")->state(), BOX_STATE_OK);
  tap(box("丁"));
  tap(layer_->searchTipItem());  // again and again
  // The charge falls at the tap, so the check needs no wait for the flight: 45 - 2 = 43.
  EXPECT_EQ(g_userData.allScore, 43);
}

TEST_F(PplPlayTest, WithOneCoinOnlyTheTitleHintSellsAndTheMeaningChanceIsSpent) {
  startTwoPairs();
  g_userData.allScore = 1;
  tap(layer_->titleTipItem());
  EXPECT_EQ(g_userData.allScore, 0);
  tap(layer_->meanTipItem());
  EXPECT_EQ(toasts("tip_noScore.png"), 1);
  EXPECT_EQ(effectCount("alert.mp3"), 1);
  EXPECT_TRUE(layer_->meanTipUsed());
  tap(box("乙"));
  tap(layer_->searchTipItem());
  EXPECT_EQ(toasts("tip_noScore.png"), 2);
  EXPECT_EQ(layer_->leftSteps(), 4);
  // The toast's rating button pays 50, but the meaning hint stays spent for this pass.
  Node* rate = nullptr;
  for (const auto& e : scene())
    if (e.image == "mark_btn1.png") rate = e.node;
  ASSERT_NE(rate, nullptr);
  run().wait(0.9);
  tap(rate);
  EXPECT_EQ(g_userData.allScore, 50);
  EXPECT_EQ(layer_->getChildByTag(GameLayer::kScoreTag)->describe(), "50") << "shown at once";
  EXPECT_EQ(hostLog().sendMsg.back(), 2);
  tap(layer_->meanTipItem());
  EXPECT_EQ(g_userData.allScore, 50);
  EXPECT_EQ(layer_->getChildByTag(GameLayer::kMeanPanelTag), nullptr);
}

TEST_F(PplPlayTest, PraiseShowsAtTheSecondCallThenEveryEighth) {
  startTwoPairs();
  exchange({box("乙"), box("丙")});  // two tiles lock: praise calls 1 and 2
  // The counter is shared by all layers and outlives them; the fixture sets it back to 0 before
  // each test, and this count depends on that.
  EXPECT_EQ(GameLayer::praiseCounter(), 2);
  auto* panel = layer_->getChildByTag(GameLayer::kPraiseTag);
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->getChildren().empty());
  const std::string text = static_cast<Label*>(panel->getChildren()[0].get())->getString();
  const auto& texts = layer_->chatTexts();
  // The text is picked from a list, so only its membership is checked.
  EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end());
  run().wait(8.1);  // the panel goes by itself
  EXPECT_EQ(layer_->getChildByTag(GameLayer::kPraiseTag), nullptr);
  // From 8 the next call is the ninth, which stays quiet, and the one after it is the tenth, eight
  // after the second, which shows a panel.
  GameLayer::praiseCounter() = 8;
  layer_->showBiaoYang();
  EXPECT_EQ(layer_->getChildByTag(GameLayer::kPraiseTag), nullptr);
  layer_->showBiaoYang();
  EXPECT_NE(layer_->getChildByTag(GameLayer::kPraiseTag), nullptr);
}

TEST_F(PplPlayTest, WithoutPraiseTextsTheSetUpSaysSoOnceAndNoPanelShows) {
  // Erased after the fixture's launch has loaded the dictionary and before the pass opens, because
  // the set-up looks the texts up then.
  g_strdic->erase("chat_num");
  useVerses({ppltest::kShortVerse});
  useSequence(ppltest::kTwoPairs);
  testing::internal::CaptureStderr();
  ASSERT_NE(start(2, 1), nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("praise"), std::string::npos) << err;
  // One line break means one message, however many texts are wanted.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  run().wait(kLanded);
  exchange({box("乙"), box("丙")});
  // The counter moves on without texts. This is the second call, which would otherwise show a
  // panel, so the missing panel below is not just a matter of cadence.
  EXPECT_EQ(GameLayer::praiseCounter(), 2);
  EXPECT_EQ(layer_->getChildByTag(GameLayer::kPraiseTag), nullptr);
}

TEST_F(PplPlayTest, TheLastPassOfAChapterOpensAnEmptyBoardAndNextKeepsIt) {
  // Chapter 2 holds 93 passes; the loaded rows hold one verse, so pass 93 has none.
  useVerses({ppltest::kShortVerse});
  g_userData.stages[1].enableQuestionNum = 93;
  ASSERT_NE(start(2, 93), nullptr);
  EXPECT_EQ(pan().tileCount(), 0);
  run().wait(2.6);
  ASSERT_NE(dialog(), nullptr);
  // An empty board wins like a solved one, and the stored number goes one past the chapter's last
  // pass.
  EXPECT_EQ(g_userData.stages[1].enableQuestionNum, 94);
  tap(dialog()->menu()->getChildren()[2].get());  // next
  run().wait(0.6);
  EXPECT_EQ(layer_->passPara().pass, 93);
}

TEST_F(PplPlayTest, TheTutorialTakesFourTapsThenTheFirstPassStarts) {
  useVerses({ppltest::kShortVerse});
  ASSERT_NE(start(1, 1), nullptr);
  auto* tip = dynamic_cast<TipDlgLayer*>(find("TipDlgLayer"));
  ASSERT_NE(tip, nullptr);
  // The layer exists already, but its tiles are not made until the tutorial is through.
  EXPECT_TRUE(layer_->boxes().empty());
  for (int n = 1; n <= 4; ++n) {
    Node* pic = tip->getChildByTag(TipDlgLayer::kPictureTag);
    ASSERT_NE(pic, nullptr);
    // The picture is checked before the tap that turns it, so the fourth tap closes the tutorial
    // instead of asking for a fifth picture.
    EXPECT_EQ(pic->describe(), "h" + std::to_string(n) + ".jpg");
    run().tap({100, 100});
  }
  EXPECT_EQ(find("TipDlgLayer"), nullptr);
  EXPECT_EQ(layer_->boxes().size(), 6u);
  EXPECT_NE(layer_->getChildByTag(GameLayer::kMeanPanelTag), nullptr);  // the first-pass tip
}

TEST_F(PplPlayTest, RatingDialogButtonsAndTheMusicUnderIt) {
  struct Case {
    const char* name;
    bool rate;
    bool soundOn;
  };
  for (const Case& c : {Case{"rate", true, true}, Case{"cancel", false, true},
                        Case{"cancel, sound off", false, false}}) {
    SCOPED_TRACE(c.name);
    // The rating round sets this flag in memory and in the store, so both are cleared before the
    // next round.
    g_userData.goodMarkFlag = false;
    settings().setBool("GoodMark_Flag", false);
    g_bBGMusic = c.soundOn;
    startTwoPairs();
    hostLog().sendMsg.clear();
    layer_->showGoodMarkDlg();
    run().wait(0.7);
    auto* dlg = layer_->getChildByTag<SimpleDlgLayer>(GameLayer::kGoodMarkTag);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->panel()->getPosition(), Vec2(360, 500));
    // A touch beside the buttons does nothing and reaches no tile.
    tap(box("乙"));
    EXPECT_EQ(layer_->selBox1(), nullptr);
    // Cleared after the dialog has opened, so that a resume found below comes from closing it.
    audio().clear();
    tap(dlg->menu()->getChildren()[c.rate ? 1 : 0].get());
    EXPECT_EQ(layer_->getChildByTag(GameLayer::kGoodMarkTag), nullptr);
    EXPECT_EQ(g_userData.goodMarkFlag, c.rate);
    EXPECT_EQ(settings().getBool("GoodMark_Flag", false), c.rate);
    EXPECT_EQ(hostLog().sendMsg, c.rate ? std::vector<int>{2} : std::vector<int>{});
    bool resumed = false;
    for (const auto& call : audio().calls) resumed = resumed || call.what == "resume";
    EXPECT_EQ(resumed, c.soundOn);
  }
  // This global outlives the test, and the last round leaves it off.
  g_bBGMusic = true;
}

TEST_F(PplPlayTest, BackKeyAndBackButtonLeaveForTheVerseListFromBoardAndDialog) {
  struct Case {
    const char* name;
    bool fromDialog, byKey;
  };
  for (const Case& c : {Case{"key on board", false, true}, Case{"button on board", false, false},
                        Case{"key on dialog", true, true}, Case{"button on dialog", true, false}}) {
    SCOPED_TRACE(c.name);
    startTwoPairs();
    if (c.fromDialog) {
      solve();
      run().wait(2.6 + 2.6);
      ASSERT_NE(dialog(), nullptr);
    }
    // The back button is child 0 of the dialog's menu but child 4 of the board's control menu.
    if (c.byKey)
      run().keyBack();
    else if (c.fromDialog)
      tap(dialog()->menu()->getChildren()[0].get());
    else
      tap(layer_->getChildByTag(GameLayer::kCtrlMenuTag)->getChildren()[4].get());
    run().wait(0.7);
    auto* list = dynamic_cast<ListLayer*>(find("ListLayer"));
    ASSERT_NE(list, nullptr);
    // The list opens at the chapter that was being played.
    EXPECT_EQ(list->chapter(), 2);
    EXPECT_EQ(find("GameLayer"), nullptr);
  }
}

// The win is stored when the winning exchange lands, before the player can do anything else:
// leaving during the wait for the dialog keeps it.
TEST_F(PplPlayTest, AWinIsStoredTheMomentItIsMade) {
  g_userData.allScore = 50;
  startTwoPairs();
  solve();  // two of four moves: two stars and two coins
  ASSERT_EQ(dialog(), nullptr);
  const auto& stored = settings().flushed();
  auto flushedInt = [&](const std::string& key) {
    auto it = stored.find(key);
    return it == stored.end() ? -1 : std::get<int>(it->second);
  };
  EXPECT_EQ(flushedInt("2_1_StarNum"), 2);
  EXPECT_EQ(flushedInt("2_StarNum"), 2);
  EXPECT_EQ(flushedInt("2_EnableQuestionNum"), 2);
  EXPECT_EQ(flushedInt("All_Score"), 52);
  run().keyBack();
  run().wait(2.6);
  EXPECT_NE(find("ListLayer"), nullptr);
  EXPECT_EQ(g_userData.stages[1].questions[0].starNum, 2);
  EXPECT_EQ(g_userData.allScore, 52);
}

// The result panel of pass 5 lands and offers the rating dialog (the draw after the scramble is 1).
// Pressed on to the next verse before it lands, the offer goes with the pass it belonged to.
TEST_F(PplPlayTest, TheRatingOfferBelongsToThePassThatMadeIt) {
  struct Case {
    const char* name;
    bool nextBeforeLanding;
  };
  for (const Case& c : {Case{"left to land", false}, Case{"next while it arrives", true}}) {
    SCOPED_TRACE(c.name);
    g_userData.goodMarkFlag = false;
    useVerses(std::vector<std::string>(6, ppltest::kShortVerse));
    std::vector<long> seq = ppltest::kTwoPairs;
    seq.push_back(1);
    useSequence(seq);
    ASSERT_NE(start(2, 5), nullptr);
    run().wait(kLanded);
    solve();
    // The offer is drawn as the dialog opens; lrand48 is made to offer too.
    long seed = 0;
    for (srand48(seed); lrand48() % 8 != 1; srand48(++seed)) {
    }
    srand48(seed);
    run().wait(2.5);
    ASSERT_NE(dialog(), nullptr);
    run().wait(2.2);  // the panel is still arriving
    if (c.nextBeforeLanding) {
      useSequence(ppltest::kTwoPairs);
      dialog()->nextGame(nullptr);
    }
    run().wait(1.0);
    const bool offered = layer_->getChildByTag(GameLayer::kGoodMarkTag) != nullptr;
    EXPECT_EQ(offered, !c.nextBeforeLanding);
    if (c.nextBeforeLanding) {
      EXPECT_EQ(layer_->passPara().pass, 6);
      EXPECT_EQ(dialog(), nullptr);
    }
  }
}

// The result's buttons work only once its panel has landed, and only once: a tap on a button as it
// slides in does nothing, and a quick second press of next does not skip a pass.
TEST_F(PplPlayTest, TheResultsButtonsWorkOnlyOnceItHasLandedAndOnlyOnce) {
  useVerses(std::vector<std::string>(6, ppltest::kShortVerse));
  useSequence(ppltest::kTwoPairs);
  ASSERT_NE(start(2, 2), nullptr);
  run().wait(kLanded);
  solve();
  run().wait(2.6);
  ASSERT_NE(dialog(), nullptr);
  Node* next = dialog()->menu()->getChildren()[2].get();
  run().wait(1.9);  // the panel is half way in
  tap(next);
  EXPECT_NE(dialog(), nullptr);
  EXPECT_EQ(layer_->passPara().pass, 2);
  run().wait(0.7);  // landed
  useSequence(ppltest::kTwoPairs);
  const Vec2 at = centreOf(next);
  run().tap(at);
  run().tap(at);
  run().wait(0.6);
  EXPECT_EQ(layer_->passPara().pass, 3);
}

// A notice of one pass does not stay over the next: the no-coins toast, with its rating button,
// goes when the pass is played again.
TEST_F(PplPlayTest, APassTakesItsToastsWithIt) {
  startTwoPairs();
  g_userData.allScore = 0;
  tap(layer_->titleTipItem());
  ASSERT_EQ(toasts("tip_noScore.png"), 1);
  useSequence(ppltest::kTwoPairs);
  tap(layer_->getChildByTag(GameLayer::kCtrlMenuTag)->getChildren()[3].get());  // restart
  EXPECT_EQ(toasts("tip_noScore.png"), 0);
}

class PplFinishKillTest : public ppltest::PplTest {
 protected:
  PplFinishKillTest() { settings_ = std::make_unique<testsupport::MirroredStore>(); }
};

// A kill at any moment of a won verse's saving leaves its stars, coins and unlock all stored or
// none of them.
TEST_F(PplFinishKillTest, AKillWhileAWinIsSavedKeepsAllOfItOrNone) {
  auto prepare = [&] {
    g_userData.allScore = 50;
    g_userData.stages[1].questions[0].starNum = 0;
    g_userData.stages[1].starNum = 0;
    g_userData.stages[1].enableQuestionNum = 1;
    for (const char* key : {"2_1_StarNum", "2_StarNum"}) settings().setInt(key, 0);
    settings().setInt("2_EnableQuestionNum", 1);
    settings().setInt("All_Score", 50);
    useVerses({ppltest::kShortVerse});
    useSequence(ppltest::kTwoPairs);
    ASSERT_NE(start(2, 1), nullptr);
    run().wait(kLanded);
    exchange({box("乙"), box("丙")});
  };
  auto win = [&] {
    exchange({box("丁"), box("戊")});
    ASSERT_EQ(layer_->pass().verdict(), ppl::Verdict::Won);
  };
  testsupport::expectWholeFinishOrNone(static_cast<testsupport::MirroredStore&>(settings()),
                                       dataDir(), prepare, win);
}
