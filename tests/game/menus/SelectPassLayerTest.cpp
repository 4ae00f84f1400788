// Chapter select: which chapters are open, where a row leads and the bounds of the list (the way
// back: BackNavigationTest).
#include <algorithm>

#include "data/DBUtil.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "menus/LevelView.h"
#include "menus/ListLayer.h"
#include "menus/LockedToast.h"
#include "menus/SelectPassLayer.h"
#include "menus/StartLayer.h"
#include "shell/UserData.h"
#include "tests/game/menus/MenuTestSupport.h"

using namespace eng;

// Checks the chapter list for the three game types: which rows are open, what their counts say,
// where a tap leads and how far the list scrolls. Each test stores progress in g_userData or the
// settings, then open() builds a new layer for one type and puts it in a fresh scene. Types 1 and
// 3 lead to LevelView, type 2 to ListLayer.
class SelectPassLayerTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    launchGame();
    run().frames(1);
  }
  SelectPassLayer* open(int type) {
    auto layer = std::make_shared<SelectPassLayer>(type);
    EXPECT_TRUE(layer->init());
    return menutest::show(*this, dir(), run(), layer);
  }
  // Row background pictures, in row order, of the rows on screen.
  static std::string rowPicture(TableView* table, long idx) {
    TableViewCell* cell = table->cellAtIndex(idx);
    // A row without a cell or children gives an empty string, so the comparison fails instead of
    // the test crashing.
    if (!cell || cell->getChildren().empty()) return {};
    // Relies on the background being the row's first child.
    return cell->getChildren().front()->describe();
  }
};

TEST_F(SelectPassLayerTest, OpenChaptersFollowProgress) {
  struct Case {
    int type, xxlPassNum, tzPassNum, open;
  };
  // Type 1 follows xxlPassNum and type 3 tzPassNum, while type 2 has all four chapters open. For
  // example, chapters 1 and 2 of type 1 hold 8 + 12 = 20 levels, so pass 30 falls in chapter 3;
  // crosswords 1 to 4 fill chapter 1 of type 3, so pass 5 opens chapter 2.
  const Case cases[] = {
      {3, 1, 1, 1}, {3, 1, 5, 2}, {3, 1, 200, 10}, {1, 30, 1, 3}, {1, 197, 1, 10}, {2, 1, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type " << c.type << " xxl " << c.xxlPassNum << " tz " << c.tzPassNum);
    g_userData.xxlPassNum = c.xxlPassNum;
    g_userData.tzPassNum = c.tzPassNum;
    SelectPassLayer* layer = open(c.type);
    // The layer's count may run past the rows there are, so it is capped at 4 or 10 before
    // comparing.
    EXPECT_EQ(std::min(layer->openChapterCount(), c.type == 2 ? 4 : 10), c.open);
    const std::string openPic = c.type == 2 ? "bg_item_enable_ppl.png" : "bg_item_enable.png";
    const std::string lockPic = c.type == 2 ? "bg_item_disable_ppl.png" : "bg_item_disable.png";
    EXPECT_EQ(rowPicture(layer->tableView(), 0), openPic);
    // c.open is also the index of the first locked row. With 4 or more open it is not looked up:
    // type 2 has no such row, and in longer lists it may be off screen.
    if (c.open < 4) {
      EXPECT_EQ(rowPicture(layer->tableView(), c.open), lockPic);
    }
  }
}

TEST_F(SelectPassLayerTest, LockedRowClicksAndSaysWhy) {
  // Pass 1 is in chapter 1, so row 1 is the first locked row.
  g_userData.tzPassNum = 1;
  SelectPassLayer* layer = open(3);
  audio().clear();
  TableViewCell* locked = layer->tableView()->cellAtIndex(1);
  ASSERT_NE(locked, nullptr);
  run().tap(menutest::rowCentre(locked, {610, 98}));
  // As long as the open-row test waits for its next screen, so a screen change started by mistake
  // would show up below.
  run().wait(0.6);
  EXPECT_EQ(audio().effects(), std::vector<std::string>{"click.mp3"});
  EXPECT_NE(find("SelectPassLayer"), nullptr);
  EXPECT_NE(layer->getChildByTag(LockedToast::kTag), nullptr);
}

TEST_F(SelectPassLayerTest, OpenRowsCountWhatIsFinishedAndMarkAWholeChapter) {
  // XXL: chapter 1 (8 levels) whole, chapter 2 at 3 of 12. TZ: crosswords 1..4 are chapter 1;
  // 1, 2 and 4 in the book, 3 solved before the book (its summary), 5 in chapter 2. PPL: chapter 1
  // won to pass 3, one verse of chapter 2 in the book.
  settings().setString("Book_TZ", "1-3,2-1,4-2,5-1");
  settings().setString("PlayDataSummary3", "6/6,10,3");
  settings().setString("Book_PPL", "2-7");
  // The next level to play, so 11 are done: 8 fill chapter 1 and 3 count towards chapter 2.
  g_userData.xxlPassNum = 12;
  g_userData.tzPassNum = 6;
  // Pass 4 is the newest open one, which leaves 3 finished of 80.
  g_userData.stages[0].enableQuestionNum = 4;
  struct Case {
    int type;
    long row;
    const char* count;
    bool complete;
  };
  const Case cases[] = {{1, 0, "8/8", true},   {1, 1, "3/12", false}, {3, 0, "4/4", true},
                        {3, 1, "1/8", false},  {2, 0, "3/80", false}, {2, 1, "1/93", false},
                        {2, 3, "0/101", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " row " << c.row);
    SelectPassLayer* layer = open(c.type);
    TableViewCell* cell = layer->tableView()->cellAtIndex(c.row);
    ASSERT_NE(cell, nullptr);
    auto* count = cell->getChildByTag<Label>(SelectPassLayer::kCountTag);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), c.count);
    // Compares presence with the expected flag, so a mark on an unfinished chapter fails as well
    // as a missing one.
    EXPECT_EQ(cell->getChildByTag(SelectPassLayer::kCompleteTag) != nullptr, c.complete);
  }
  // A locked chapter shows its lock, no count.
  SelectPassLayer* layer = open(1);
  // Level 12 lies in chapter 2 (levels 9 to 20), which makes row 2 the first locked one.
  TableViewCell* locked = layer->tableView()->cellAtIndex(2);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->getChildByTag(SelectPassLayer::kCountTag), nullptr);
}

TEST_F(SelectPassLayerTest, OpenRowLeadsToLevelsOrVerses) {
  struct Case {
    int type;
    const char* screen;
  };
  for (Case c : {Case{1, "LevelView"}, Case{3, "LevelView"}, Case{2, "ListLayer"}}) {
    SCOPED_TRACE(c.screen);
    SelectPassLayer* layer = open(c.type);
    run().tap(menutest::rowCentre(layer->tableView()->cellAtIndex(0), {610, 98}));
    run().wait(0.6);
    EXPECT_NE(find(c.screen), nullptr);
    // The cast gives null in the ListLayer case, which skips these checks.
    if (auto* view = dynamic_cast<LevelView*>(find("LevelView"))) {
      EXPECT_EQ(view->gameType(), c.type);
      EXPECT_EQ(view->chapter(), 1);
    }
  }
}

TEST_F(SelectPassLayerTest, ListNeverShowsSpaceBeyondItsRows) {
  SelectPassLayer* layer = open(1);
  TableView* table = layer->tableView();
  const float lowest = table->getViewSize().height - table->getContentSizeOfContainer().height;
  EXPECT_FLOAT_EQ(table->getContentOffset().y, lowest);  // first row at the top
  run().drag({360, 400}, {360, 100}, 0.3);               // pull the first row further down
  // Checked right after the drag with no wait, so the list may not overshoot and spring back.
  EXPECT_FLOAT_EQ(table->getContentOffset().y, lowest);
  run().drag({360, 100}, {360, 1100}, 0.5);  // push far past the last row
  run().wait(0.5);
  EXPECT_FLOAT_EQ(table->getContentOffset().y, 0);
}

TEST_F(SelectPassLayerTest, EnteringReopensThatGamesDatabase) {
  open(1);
  DBUtil::getXxlData(1);
  EXPECT_FALSE(DBUtil::m_xxlTimuTableData.empty());
  open(2);
  DBUtil::getPoemData(1);
  EXPECT_FALSE(DBUtil::m_poemTableData.empty());
  // The same call filled the table above, so rows left from that first read must be gone too.
  DBUtil::getXxlData(1);
  EXPECT_TRUE(DBUtil::m_xxlTimuTableData.empty());  // the XXL database is closed now
}
