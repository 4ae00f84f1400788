// The crossword on the real layer, headless over the built crossword files: keys, focus, swipes,
// tips, praise and unlocking, every save moment, and the result dialog's kinds and buttons.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Label.h"
#include "engine/services/SettingsStore.h"
#include "menus/LevelView.h"
#include "menus/SelectPassLayer.h"
#include "shell/Helpers.h"
#include "shell/LoadingScene.h"
#include "shell/PassPara.h"
#include "shell/UserData.h"
#include "tests/game/shell/KillAtFinish.h"
#include "tests/game/shell/ScreenChecks.h"
#include "tests/game/tz/TzTestSupport.h"
#include "tests/support/Fixture.h"
#include "tz/ChengYu_Box.h"
#include "tz/TZ_Box.h"
#include "tz/TZ_FinishDlgLayer.h"
#include "tz/TZ_GameLayer.h"

using namespace eng;

namespace {

// Adds nothing to TzTest but its own suite name. TzTest's SetUp launches the game, seeds srand48
// with a fixed value and zeroes the praise counter, so each test counts praise from zero and
// chance plays out alike on each run.
class TzPlayTest : public tztest::TzTest {};

// Follows one letter from the on-screen key into the model, the cell's label and the focus, then
// solves the board to see how a locked cell looks. open() leaves the focus on a cell, so no tap is
// needed before the first key.
TEST_F(TzPlayTest, KeysFillTheSelectedCellAndTheFocusMovesOnEvenFromALockedCell) {
  ASSERT_NE(open(1), nullptr);
  const int first = selected();
  ASSERT_EQ(first, model().idiom(0).boxes[0]) << "the first cell of the first idiom";
  EXPECT_TRUE(shows("tz/tips.png"));
  for (ChengYu_Box* cell : layer().cells())
    EXPECT_EQ(cell->label()->getString(), "") << "an empty cell holds no hidden character";
  press('Q');
  EXPECT_EQ(letter(first), 'Q');
  EXPECT_EQ(layer().cells()[first]->label()->getString(), "Q");
  EXPECT_EQ(selected(), model().idiom(0).boxes[1]);
  EXPECT_GE(effectCount("click.mp3"), 1);

  // fillAll passes over locked cells only, so the cell holding Q is tapped again and gets its own
  // letter unless Q already locked it.
  fillAll();  // every idiom solved
  ASSERT_NE(dialog(), nullptr);
  // Once its idiom is solved a cell shows its character, the model's text, in place of the typed
  // letter, and its image is tinted green.
  const int locked = model().idiom(1).boxes[2];
  EXPECT_TRUE(model().cell(locked).ok);
  EXPECT_EQ(layer().cells()[locked]->label()->getString(), model().cell(locked).text);
  EXPECT_EQ(layer().cells()[locked]->getNormalImage()->getColor(), (Color3B{0, 255, 0}));
}

TEST_F(TzPlayTest, ALockedCellRefusesALetterWhileTheFocusMovesOn) {
  ASSERT_NE(open(1), nullptr);
  // Tapping each cell before typing keeps the loop independent of where the focus goes after a
  // key.
  for (int b : model().idiom(0).boxes) {
    tapCell(b);
    press(model().cell(b).sm);
  }
  ASSERT_TRUE(model().isSolved(0));
  const int cell = model().idiom(0).boxes[1];
  tapCell(cell);
  const char before = letter(cell);
  // The key has to differ from the letter already there, or an overwritten cell would look the
  // same as a refused key: a Q is tried with W, all else with Q.
  press(before == 'Q' ? 'W' : 'Q');
  EXPECT_EQ(letter(cell), before);
  EXPECT_NE(selected(), cell);
}

TEST_F(TzPlayTest, SelectingASharedCellShowsBothMeaningsWithTheirTitles) {
  ASSERT_NE(open(1), nullptr);
  // sharedCell() gives the first cell that belongs to exactly two idioms, or -1 if the crossword
  // has none, hence the check before the index is used.
  const int shared = sharedCell();
  ASSERT_GE(shared, 0);
  tapCell(shared);
  auto* across = layer().getChildByTag<Label>(TZ_GameLayer::kAcrossTag);
  auto* down = layer().getChildByTag<Label>(TZ_GameLayer::kDownTag);
  ASSERT_NE(across, nullptr);
  ASSERT_NE(down, nullptr);
  // horOf and verOf turn the cell into the index of its across and its down idiom; each meaning
  // must stand in its own label behind its own title.
  const int h = model().horOf(shared), v = model().verOf(shared);
  EXPECT_EQ(across->getString(), "横向：" + model().idiom(h).mean);
  EXPECT_EQ(down->getString(), "竖向：" + model().idiom(v).mean);
  EXPECT_EQ(across->getPosition(), Vec2(15, 486));
  EXPECT_EQ(down->getPosition(), Vec2(15, 405));
}

// Solves crossword 4 idiom by idiom and checks the state after each one. With four idioms the
// steps fall apart neatly: the first leaves three and unlocks, the second brings the praise and
// its save, the fourth ends the board.
TEST_F(TzPlayTest, PraiseEveryFifthIdiomFromTheSecondUnlockOnceAndTheDialogOfAChapterEnd) {
  // The unlock number equals the crossword being played; on an earlier crossword it would not move
  // at all.
  g_userData.tzPassNum = 4;
  g_userData.allScore = 50;
  ASSERT_NE(open(4), nullptr);
  ASSERT_EQ(model().idioms().size(), 4u);
  std::vector<int> order;
  for (int k = 0; k < 4; ++k) {
    for (int b : model().idiom(k).boxes) {
      // A cell shared with an idiom solved in an earlier round is locked already and needs no
      // letter.
      if (model().cell(b).ok) continue;
      tapCell(b);
      press(model().cell(b).sm);
    }
    order.push_back(TZ_GameLayer::biaoYangCount());
    if (k == 0) {
      EXPECT_FALSE(shows("tz/tips.png")) << "the help goes with the first solved idiom";
      EXPECT_TRUE(shows("jiesuo_txt.png")) << "three left: the next crossword opens";
      EXPECT_EQ(g_userData.tzPassNum, 5);
      EXPECT_EQ(settings().getInt("TZ_PASSNUM", 0), 5);
      EXPECT_EQ(stored("PlayData", 4), "<missing>") << "no praise yet, nothing saved";
      // Gives the unlock banner time to leave, so that the later rounds can tell a second banner
      // from the first one lingering.
      run().wait(3);
    }
    if (k == 1) {
      EXPECT_EQ(effectCount("ap.mp3"), 1);
      EXPECT_NE(stored("PlayData", 4), "<missing>") << "the praise saves";
      // A summary reads solved/total,seconds,stars. Two of the four idioms are solved here, so it
      // starts with 2/4; the seconds are left out of the comparison.
      EXPECT_EQ(stored("PlayDataSummary", 4).substr(0, 4), "2/4,");
    }
    if (k >= 1) {
      EXPECT_FALSE(shows("jiesuo_txt.png")) << "the banner comes once";
    }
  }
  EXPECT_EQ(order.back(), 4);
  EXPECT_EQ(g_userData.tzPassNum, 5);
  ASSERT_NE(dialog(), nullptr);
  // Kind 1 is the dialog after the last crossword of a chapter; the tests below meet kind 0 after
  // an ordinary one and kind 2 after crossword 200. The reward of 2 takes the score from 50 to 52,
  // in memory and in the settings.
  EXPECT_EQ(dialog()->para().kind, 1);
  EXPECT_EQ(dialog()->para().reward, 2);
  EXPECT_EQ(dialog()->para().stars, 3);
  EXPECT_EQ(g_userData.allScore, 52);
  EXPECT_EQ(settings().getInt("All_Score", 0), 52);
  EXPECT_EQ(stored("PlayData", 4), "");
  EXPECT_EQ(stored("PlayDataSummary", 4).substr(0, 4), "4/4,");
  EXPECT_EQ(stored("PlayDataSummary", 4).back(), '3');
  EXPECT_EQ(dialog()->menu()->getChildrenCount(), 1u) << "only the chapter-select button";
  tapDialogButton(0);
  EXPECT_NE(find("SelectPassLayer"), nullptr);
}

// Checks the threshold from both sides. If each round solves one idiom, the seven go 6, 5, 4 and
// then 3 left, and only that fourth round may move the number from 100 to 101.
TEST_F(TzPlayTest, TheNextCrosswordOpensWhenThreeIdiomsAreLeft) {
  g_userData.tzPassNum = 100;
  ASSERT_NE(open(100), nullptr);  // seven idioms
  for (size_t k = 0; k < model().idioms().size(); ++k) {
    for (int b : model().idiom(k).boxes) {
      if (model().cell(b).ok) continue;
      tapCell(b);
      press(model().cell(b).sm);
    }
    // Asked of the model instead of worked out from k, because a letter in a shared cell can solve
    // a second idiom in the same round.
    const int left = model().unsolvedCount();
    EXPECT_EQ(g_userData.tzPassNum, left <= 3 ? 101 : 100) << left << " unsolved";
    // The stored number is compared only after the unlock: the test sets the starting 100 in
    // memory and never writes it to the settings.
    if (left <= 3) {
      EXPECT_EQ(settings().getInt("TZ_PASSNUM", 0), 101) << left << " unsolved";
    }
  }
}

TEST_F(TzPlayTest, PlayingAnEarlierCrosswordNeverMovesTheUnlockAndTheLastNeverPasses200) {
  g_userData.tzPassNum = 9;
  ASSERT_NE(open(3), nullptr);
  fillAll();
  EXPECT_EQ(g_userData.tzPassNum, 9);

  // Starts the second case in the same game: open() replaces the scene, so the layer and the model
  // are those of crossword 200 from here on.
  g_userData.tzPassNum = 200;
  ASSERT_NE(open(200), nullptr);
  fillAll();
  EXPECT_EQ(g_userData.tzPassNum, 200);
  EXPECT_EQ(settings().getInt("TZ_PASSNUM", 0), 200);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->para().kind, 2);
  EXPECT_EQ(dialog()->para().reward, 4) << "nine idioms";
  // Waits until the dialog's panel has arrived before looking at its images; tapDialogButton waits
  // equally long for the same reason.
  run().wait(2.1);
  EXPECT_TRUE(shows("finsh_all_txt.png"));
  EXPECT_FALSE(shows("jiesuo_txt.png")) << "nothing is left to open";
}

TEST_F(TzPlayTest, ALetterSolvingTwoIdiomsCelebratesTwiceAndPaysOnce) {
  g_userData.allScore = 50;
  ASSERT_NE(open(100), nullptr);  // seven idioms: a reward of 3
  // The last letter goes into a cell shared by two idioms.
  const int shared = sharedCell();
  ASSERT_GE(shared, 0);
  // Every cell but the shared one is filled, so the two idioms crossing there are the only ones
  // unsolved and the next letter completes both together.
  fillAll({shared});
  ASSERT_EQ(model().unsolvedCount(), 2);
  const int praisedBefore = TZ_GameLayer::biaoYangCount();
  tapCell(shared);
  // Counted after the tap on the cell, so the difference below belongs to the key press alone.
  const int flushes = settings().flushCount();
  press(model().cell(shared).sm);
  // Praise is counted per idiom, the reward per crossword: the counter rises by 2 while the score
  // goes from 50 to 53 once.
  EXPECT_EQ(TZ_GameLayer::biaoYangCount(), praisedBefore + 2);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->para().kind, 1);
  EXPECT_EQ(dialog()->para().reward, 3);
  EXPECT_EQ(g_userData.allScore, 53);
  // The reward, the unlock and the finished board's summary reach storage together.
  EXPECT_EQ(settings().flushCount(), flushes + 1);
  EXPECT_EQ(durableInt("All_Score"), 53);
  EXPECT_EQ(durableInt("TZ_PASSNUM"), 101);
  EXPECT_EQ(durableText("PlayData100"), "");
  EXPECT_EQ(durableText("PlayDataSummary100").substr(0, 4), "7/7,");
  int dialogs = 0;
  // Counts the dialogs in the whole scene. dialog() returns a single child by its tag and could
  // not show that a second one was raised.
  for (const auto& e : scene()) dialogs += e.cls == "TZ_FinishDlgLayer";
  EXPECT_EQ(dialogs, 1);
}

// Starts with exactly the price of one tip, so the first tap brings the score to 0. The second
// half tries with 1, which is too little.
TEST_F(TzPlayTest, TipCostsTwoAndRevealsTheCellWithoutCoinsTheNoticeComes) {
  g_userData.allScore = 2;
  ASSERT_NE(open(1), nullptr);
  const int cell = selected();
  tapCell(cell);
  // Taken just before the tap on the tip button, so that the one flush counted below is the tip's
  // own.
  const int flushes = settings().flushCount();
  run().tap({645, 165});
  EXPECT_EQ(g_userData.allScore, 0);
  EXPECT_EQ(letter(cell), model().cell(cell).sm);
  // The letter paid for is stored with its price, in one flush: a kill keeps both or neither.
  EXPECT_EQ(settings().flushCount(), flushes + 1);
  EXPECT_EQ(durableInt("All_Score"), 0);
  EXPECT_NE(durableText("PlayData1").find(model().cell(cell).sm), std::string::npos)
      << durableText("PlayData1");
  // A tip locks its cell at once, while typed letters lock when their idiom is solved. The cell
  // therefore shows its character early, and fillAll and similar loops would pass over it.
  EXPECT_TRUE(model().cell(cell).ok) << "locked although its idiom is not solved";
  EXPECT_FALSE(model().isSolved(model().cell(cell).fathers[0]));
  EXPECT_EQ(layer().cells()[cell]->label()->getString(), model().cell(cell).text);
  EXPECT_NE(selected(), cell);
  EXPECT_EQ(layer().getChildByTag<Label>(TZ_GameLayer::kScoreLabelTag)->getString(), "0");

  g_userData.allScore = 1;
  // The focus has moved on from the revealed cell, so this is another, empty cell. A refused tip
  // must leave it at 0, the value of a cell without a letter, and the score at 1.
  const int next = selected();
  run().tap({645, 165});
  EXPECT_EQ(g_userData.allScore, 1);
  EXPECT_EQ(letter(next), 0);
  EXPECT_EQ(effectCount("alert.mp3"), 1);
  run().wait(0.6);
  EXPECT_TRUE(shows("tip_noScore.png"));
}

// The no-coins notice rises over the keyboard: its rating button takes a tap only once it has
// stopped, and the notice goes with the crossword that raised it.
TEST_F(TzPlayTest, TheNoCoinsNoticeTakesNoTapWhileItMovesAndGoesWithItsCrossword) {
  // With no coins, a tap on the tip button raises the notice. The test taps its rating button once
  // on the way up, where nothing may happen, and once at rest, where the score goes from 0 to 50.
  g_userData.allScore = 0;
  ASSERT_NE(open(1), nullptr);
  // Searches the scene anew at each call, since the notice moves and may be gone, which gives
  // null. Plain Sprite entries with the same image are passed over so that the node found is the
  // button.
  auto rate = [&] {
    for (const auto& e : scene())
      if (e.image == "mark_btn1.png" && e.cls != "Sprite") return e.node;
    return static_cast<Node*>(nullptr);
  };
  run().tap({645, 165});
  run().wait(0.25);
  ASSERT_NE(rate(), nullptr);
  run().tap(centreOf(rate()));
  EXPECT_EQ(g_userData.allScore, 0) << "tapped while rising";
  run().wait(0.5);
  run().tap(centreOf(rate()));
  EXPECT_EQ(g_userData.allScore, 50);

  // The 50 just earned would pay for a tip, so the score goes back to 0 to raise the notice a
  // second time.
  g_userData.allScore = 0;
  run().tap({645, 165});
  run().wait(0.6);
  ASSERT_NE(rate(), nullptr);
  // Called directly, without finishing the board: nextPass keeps the layer and changes the
  // crossword, so the notice has to be removed explicitly and cannot rely on the layer going away.
  layer().nextPass();
  EXPECT_EQ(rate(), nullptr);
}

TEST_F(TzPlayTest, ATipOnASharedCellEntersItsFirstLetterAndMaySolveBothIdioms) {
  g_userData.allScore = 50;
  ASSERT_NE(open(112), nullptr);
  int shared = -1;
  // sm2 is a cell's second accepted initial and is zero where there is none. The loop has no
  // break, so the last such cell is used.
  for (int i = 0; i < static_cast<int>(model().cells().size()); ++i)
    if (model().cell(i).sm2) shared = i;
  ASSERT_GE(shared, 0) << "crossword 112 has a cell with two different initials";
  const auto fathers = model().cell(shared).fathers;
  // Types all the other letters of both idioms, leaving the shared cell as the only gap in either.
  for (int f : fathers)
    for (int b : model().idiom(f).boxes)
      if (b != shared && !model().cell(b).ok) {
        tapCell(b);
        press(model().cell(b).sm);
      }
  tapCell(shared);
  run().tap({645, 165});
  // The tip enters sm, not sm2, and yet both idioms count as solved: the one letter has to satisfy
  // the across and the down idiom alike.
  EXPECT_EQ(letter(shared), model().cell(shared).sm);
  EXPECT_TRUE(model().isSolved(fathers[0]));
  EXPECT_TRUE(model().isSolved(fathers[1]));
}

// What the player sees of the biggest crossword: every cell and key in the window, none covering
// another, the grid clear of the keyboard.
TEST_F(TzPlayTest, TheGridAndTheKeyboardAreWhollyOnScreenAndApart) {
  ASSERT_NE(open(200), nullptr);
  std::vector<const Node*> pieces(layer().cells().begin(), layer().cells().end());
  // Guards against a check that passes because there is hardly anything to compare. The keys then
  // join the cells in one list, so a cell lying under a key is found as well.
  ASSERT_GT(pieces.size(), 20u);
  pieces.insert(pieces.end(), layer().keys().begin(), layer().keys().end());
  testsupport::expectInsideAndApart(pieces, {0, 0, 720, 1280}, "cell or key");
}

TEST_F(TzPlayTest, SwipesAndArrowKeysMoveTheFocusWithWrapAround) {
  ASSERT_NE(open(1), nullptr);
  // A swipe starts anywhere off the cells and keys: the empty top right corner of the grid.
  ASSERT_EQ(model().cellAt(9, 9), -1);
  // The middle of column 9, row 9, with columns 68 apart and rows 65 apart: x = 612 + 49 = 661 and
  // y = 585 + 597 = 1182.
  const Vec2 corner(68 * 9 + 49, 65 * 9 + 597);
  struct Case {
    Vec2 by;
    KeyCode arrow;
    tz::Swipe d;
  } cases[] = {{{100, 0}, KeyCode::Right, tz::Swipe::Right},
               {{-100, 0}, KeyCode::Left, tz::Swipe::Left},
               {{0, 100}, KeyCode::Up, tz::Swipe::Up},
               {{0, -100}, KeyCode::Down, tz::Swipe::Down}};
  for (const Case& k : cases) {
    // The target depends on the cell now selected, so it is asked for before the swipe and again
    // before the arrow key. Both go through the same model call, which makes swipe and key agree.
    const int expected = model().swipeTarget(k.d);
    const int sounds = effectCount("btn_click.mp3");
    run().drag(corner, corner + k.by, 0.1);
    EXPECT_EQ(selected(), expected) << static_cast<int>(k.d);
    EXPECT_EQ(effectCount("btn_click.mp3"), sounds + 1);
    const int byKey = model().swipeTarget(k.d);
    run().key(k.arrow);
    EXPECT_EQ(selected(), byKey) << static_cast<int>(k.d);
  }
  // A short touch is no swipe.
  const int before = selected();
  run().drag(corner, corner + Vec2(5, 5), 0.1);
  EXPECT_EQ(selected(), before);
}

// Typing on the computer's keyboard acts like a tap on the drawn key, down to its pressed look,
// which is gone 0.2 seconds later. Backspace must not count as the back key, which does leave for
// the level page and saves.
TEST_F(TzPlayTest, LetterKeysTypeAndBackspaceStaysOnTheCrossword) {
  ASSERT_NE(open(1), nullptr);
  const int first = selected();
  run().key(KeyCode::Y);
  EXPECT_EQ(letter(first), 'Y');
  EXPECT_TRUE(layer().keyFor('Y')->isSelected()) << "the key shows pressed";
  run().wait(0.2);
  EXPECT_FALSE(layer().keyFor('Y')->isSelected());
  EXPECT_EQ(selected(), model().idiom(0).boxes[1]);
  run().key(KeyCode::Backspace);
  run().wait(1);
  EXPECT_NE(find("TZ_GameLayer"), nullptr);
  EXPECT_EQ(find("LevelView"), nullptr);
  run().key(KeyCode::Back);  // Escape
  run().wait(1);
  EXPECT_NE(find("LevelView"), nullptr);
  // Saved letters are records of idiom number, comma, letters and semicolon, so Y in the first
  // cell of idiom 1 gives 1,Y at the start.
  EXPECT_EQ(stored("PlayData", 1).substr(0, 3), "1,Y");
}

TEST_F(TzPlayTest, EveryWayOutSavesTheLettersAndReopeningPutsThemBack) {
  enum Way { ReturnButton, BackKey, Background, Quit };
  for (Way way : {ReturnButton, BackKey, Background, Quit}) {
    SCOPED_TRACE(way);
    ASSERT_NE(open(2), nullptr);
    press('A');
    press('B');
    // The dump is taken before leaving and serves twice: it must equal what was stored and what
    // the reopened board holds.
    const std::string letters = layer().dumpCurrPassPlayData();
    // Set in memory only, so finding 41 in the settings shows that this way out saved the score
    // too.
    g_userData.allScore = 41;
    switch (way) {
      case ReturnButton:
        run().tap({48, 1250});
        run().wait(0.7);
        EXPECT_NE(find("LevelView"), nullptr);
        break;
      case BackKey:
        run().keyBack();
        run().wait(0.7);
        EXPECT_NE(find("LevelView"), nullptr);
        break;
      case Background:
        enterBackground();
        break;
      case Quit:
        quitGame();
        break;
    }
    EXPECT_EQ(stored("PlayData", 2), letters);
    EXPECT_EQ(stored("PlayDataSummary", 2).substr(0, 4), "0/3,");
    EXPECT_EQ(settings().getInt("All_Score", 0), 41);
    EXPECT_TRUE(settings().getBool("Kestro_Data_Existed", false));
    // Only quitting ends the game; after the other three it is still running and can open the
    // crossword directly.
    if (way == Quit) launchGame();
    ASSERT_NE(open(2), nullptr);
    EXPECT_EQ(layer().dumpCurrPassPlayData(), letters);
    const int first = model().idiom(0).boxes[0];
    EXPECT_EQ(layer().cells()[first]->label()->getString(), "A");
    // Clears crossword 2 for the next round, which would otherwise begin with A and B already on
    // the board.
    settings().setString("PlayData2", "");
    settings().setString("PlayDataSummary2", "");
  }
}

TEST_F(TzPlayTest, AnEmptyBoardLeavesStoredLettersAndASolvedCrosswordReopensEmpty) {
  settings().setString("PlayDataSummary1", "0/3,7,0");
  settings().setString("PlayData1", "9,ABCD;");  // names no idiom: the board stays empty
  ASSERT_NE(open(1), nullptr);
  EXPECT_EQ(layer().dumpCurrPassPlayData(), "");
  run().wait(2);
  run().tap({48, 1250});
  EXPECT_EQ(stored("PlayData", 1), "9,ABCD;");
  // The stored 7 seconds are not carried on: no letters came back, so the time starts at zero and
  // holds just the 2 seconds waited above.
  EXPECT_EQ(stored("PlayDataSummary", 1), "0/3,2,0");

  settings().setString("PlayDataSummary1", "3/3,200,3");
  settings().setString("PlayData1", "");
  ASSERT_NE(open(1), nullptr);
  EXPECT_EQ(layer().dumpCurrPassPlayData(), "");
  EXPECT_EQ(stored("PlayData", 1), "");
  // The fresh summary is written on opening, before a letter is typed, and replaces the old 3/3
  // with its time and stars.
  EXPECT_EQ(stored("PlayDataSummary", 1), "0/3,0,0");
}

// The letters are the player's work; the summary only counts them. Letters that fit the crossword
// come back when the summary is missing, unreadable or claims a solve they do not make, with one
// line and a rebuilt summary; only letters that really solve it start it afresh.
TEST_F(TzPlayTest, SavedLettersComeBackWhateverTheSummarySays) {
  ASSERT_NE(open(1), nullptr);
  std::string partial, full;
  // Builds two saves from the answers: full has every idiom complete, while partial has the first
  // two letters of the first idiom and blanks for the rest, which solves nothing.
  for (const tz::Idiom& idiom : model().idioms()) {
    std::string all;
    for (int b : idiom.boxes) all += model().cell(b).sm;
    full += std::to_string(idiom.number) + "," + all + ";";
    if (partial.empty())
      partial = std::to_string(idiom.number) + "," + all.substr(0, 2) +
                std::string(all.size() - 2, ' ') + ";";
  }
  // A shared cell's letter is written in both its idioms' records.
  tz::Crossword probe = model();
  std::ostringstream quiet;
  tz::restorePlayData(probe, partial, quiet);
  partial = tz::dumpPlayData(probe);
  // Each row gives the stored summary, the stored letters, whether they come back and how many
  // lines reach stderr. A total that does not fit, 0/9 for three idioms, is rebuilt with one line;
  // 1/3 is accepted silently and kept, although partial solves no idiom.
  struct Case {
    const char* summary;  // nullptr: none stored
    const std::string& letters;
    bool restored;
    int lines;
  } cases[] = {
      {nullptr, partial, true, 1},     {"garbage", partial, true, 1},
      {"3/3,200,3", partial, true, 1}, {"1/3,20,0", partial, true, 0},
      {"3/3,200,3", full, false, 0},   {"0/9,20,0", partial, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.summary ? c.summary : "no summary") + " / " + c.letters);
    settings().setString("PlayData1", c.letters);
    settings().setString("PlayDataSummary1", c.summary ? c.summary : "");
    // The capture spans only the opening, so the lines counted are those written while the save is
    // read.
    testing::internal::CaptureStderr();
    ASSERT_NE(open(1), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.lines) << err;
    EXPECT_EQ(layer().dumpCurrPassPlayData(), c.restored ? c.letters : "");
    if (c.restored) {
      EXPECT_EQ(stored("PlayData", 1), c.letters);
      if (c.lines) {
        EXPECT_EQ(stored("PlayDataSummary", 1).substr(0, 4), "0/3,");
      } else {
        // Of the restored rows only the one with 1/3 expects no line, so c.summary is not null
        // here.
        EXPECT_EQ(stored("PlayDataSummary", 1), c.summary);
      }
    } else {
      EXPECT_EQ(stored("PlayDataSummary", 1), "0/3,0,0");
    }
  }
}

TEST_F(TzPlayTest, TheResultDialogLeadsOnByItsButtonsAndTheBackKey) {
  enum Way { Next, Return, Back };
  for (Way way : {Next, Return, Back}) {
    SCOPED_TRACE(way);
    // Put back in each round, because finishing crossword 5 opens the next one and raises the
    // number.
    g_userData.tzPassNum = 5;
    ASSERT_NE(open(5), nullptr);
    fillAll();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->para().kind, 0);
    EXPECT_EQ(dialog()->menu()->getChildrenCount(), 2u);
    // The board beneath does not answer while the dialog is up.
    const int before = selected();
    run().tap(centreOf(layer().cells()[0]));
    EXPECT_EQ(selected(), before);
    // Next must reuse the layer: the pointer stays the same while the crossword number becomes 6,
    // the dialog goes and the play time restarts at 0. A new scene would fail the first of these.
    TZ_GameLayer* same = g_tzLayer;
    switch (way) {
      case Next:
        tapDialogButton(1);
        EXPECT_EQ(g_tzLayer, same);
        EXPECT_EQ(layer().passNum(), 6);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(layer().playSeconds(), 0);
        break;
      case Return:
        tapDialogButton(0);
        EXPECT_NE(find("LevelView"), nullptr);
        break;
      case Back:
        run().keyBack();
        run().wait(0.7);
        EXPECT_NE(find("LevelView"), nullptr);
        EXPECT_EQ(find("SelectPassLayer"), nullptr);
        break;
    }
  }
}

// Next on the result dialog: the crossword number changes only with the board. Leaving while the
// dialog slides away files the finished board under its own keys and leaves the next crossword's
// saved letters alone; a quick second press of next does not skip a crossword.
TEST_F(TzPlayTest, NextChangesTheNumberWithTheBoardAndRunsOnce) {
  for (bool leave : {true, false}) {
    SCOPED_TRACE(leave ? "back while sliding away" : "next pressed twice");
    g_userData.tzPassNum = 7;
    // Gives crossword 6 a save of its own. If the finished board were filed under the wrong
    // number, these letters and the 40 seconds would be overwritten.
    settings().setString("PlayData6", "1,Q   ;");
    settings().setString("PlayDataSummary6", "0/4,40,0");
    ASSERT_NE(open(5), nullptr);
    fillAll();
    ASSERT_NE(dialog(), nullptr);
    run().wait(2.1);
    // The position is noted while the panel is at rest, since the button moves off once next is
    // pressed. The second press goes to this same spot and then 40 to the right, to catch a button
    // that has begun to slide.
    const Vec2 next = centreOf(dialog()->menu()->getChildren()[1].get());
    run().tap(next);
    // Two frames are enough for the press to take effect but leave the dialog still sliding, which
    // is the moment both cases are about.
    run().frames(2);
    if (leave) {
      run().keyBack();
      run().wait(0.7);
      EXPECT_NE(find("LevelView"), nullptr);
      EXPECT_EQ(durableText("PlayData6"), "1,Q   ;");
      EXPECT_EQ(durableText("PlayDataSummary6"), "0/4,40,0");
      tz::Summary five;
      ASSERT_TRUE(tz::readSummary(stored("PlayDataSummary", 5), five));
      EXPECT_EQ(five.solved, five.total) << "crossword 5 is saved as solved";
    } else {
      run().tap(next);
      run().tap(next + Vec2{40, 0});
      run().wait(0.6);
      // Crossword 6 and not 7, with its saved letters on the board: the extra presses neither
      // skipped it nor cleared it.
      EXPECT_EQ(layer().passNum(), 6);
      EXPECT_EQ(layer().dumpCurrPassPlayData(), "1,Q   ;");
    }
  }
}

// Runs the same game on a MirroredStore. The store has to be put in place in the constructor,
// which runs before SetUp launches the game, and the cast in mirrored() relies on it.
class TzKillTest : public TzPlayTest {
 protected:
  TzKillTest() { settings_ = std::make_unique<testsupport::MirroredStore>(); }
  testsupport::MirroredStore& mirrored() {
    return static_cast<testsupport::MirroredStore&>(settings());
  }
};

// A kill while a paid tip is saved leaves the coins spent with the letter they revealed, or
// neither: never the coins gone and the letter lost.
TEST_F(TzKillTest, AKillWhileATipIsSavedKeepsThePriceAndTheLetterOrNeither) {
  int cell = -1;
  // Sets the score and the save both in memory and in the settings, so each call starts from the
  // same state whatever an earlier run left behind. The 10 coins cover the tip's price of 2.
  auto prepare = [&] {
    g_userData.allScore = 10;
    settings().setInt("All_Score", 10);
    settings().setString("PlayData1", "");
    settings().setString("PlayDataSummary1", "");
    ASSERT_NE(open(1), nullptr);
    cell = selected();
    ASSERT_GE(cell, 0);
  };
  // The step under test is this single tap. The check on the letter makes sure that a tip was
  // really bought, since a refused one would have nothing to save.
  auto tip = [&] {
    run().tap({645, 165});
    ASSERT_EQ(letter(cell), model().cell(cell).sm);
  };
  testsupport::expectWholeFinishOrNone(mirrored(), dataDir(), prepare, tip);
}

// The same for the last letter of a crossword: its reward, unlock and emptied letters.
TEST_F(TzKillTest, AKillWhileAFinishedCrosswordIsSavedKeepsAllOfItOrNone) {
  int last = -1;
  auto prepare = [&] {
    g_userData.allScore = 10;
    g_userData.tzPassNum = 1;
    settings().setInt("All_Score", 10);
    settings().setInt("TZ_PASSNUM", 1);
    settings().setString("PlayData1", "");
    settings().setString("PlayDataSummary1", "");
    ASSERT_NE(open(1), nullptr);
    // Walks back from the end to the last cell that is not locked. Leaving that one out of fillAll
    // keeps the board one letter short of complete, as the check after it confirms.
    last = static_cast<int>(model().cells().size()) - 1;
    while (last >= 0 && model().cell(last).ok) --last;
    ASSERT_GE(last, 0);
    fillAll({last});
    ASSERT_FALSE(model().complete());
  };
  // Types the one missing letter, so the saving of a whole finish happens within this step and not
  // in prepare.
  auto finish = [&] {
    tapCell(last);
    press(model().cell(last).sm);
    ASSERT_TRUE(model().complete());
  };
  testsupport::expectWholeFinishOrNone(mirrored(), dataDir(), prepare, finish);
}

}  // namespace
