// Verse list: rows by progress, titles from the content database and scroll rules (the way back:
// BackNavigationTest).
#include <algorithm>

#include "data/DBUtil.h"
#include "engine/core/Label.h"
#include "menus/ListLayer.h"
#include "menus/LockedToast.h"
#include "menus/SelectPassLayer.h"
#include "shell/LoadingScene.h"
#include "shell/UserData.h"
#include "tests/game/menus/MenuTestSupport.h"

using namespace eng;

// Drives the verse list without a window: a test writes progress into g_userData, opens a
// chapter's list in a fresh scene, then reads the rows' tagged children, the scroll offset, the
// toast or the sounds. SetUp launches the game and calls g_readGameData first, so progress set in
// a test body comes after that call and before open().
class ListLayerTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    launchGame();
    run().frames(1);
    g_readGameData();  // as the chapter select does before the list
  }
  ListLayer* open(int chapter) {
    auto layer = std::make_shared<ListLayer>(chapter);
    EXPECT_TRUE(layer->init());
    return menutest::show(*this, dir(), run(), layer);
  }
  // Gives nullptr when the table has no cell for the row, as for one scrolled off screen, so
  // callers ask for rows near the top.
  static Node* part(ListLayer* l, long row, int tag) {
    TableViewCell* cell = l->tableView()->cellAtIndex(row);
    return cell ? cell->getChildByTag(tag) : nullptr;
  }
};

TEST_F(ListLayerTest, RowsShowProgress) {
  // Two open passes make three kinds of row: row 0 is finished and shows its title, row 1 is the
  // newest and shows a question mark, row 2 is locked and hides its title.
  g_userData.stages[0].enableQuestionNum = 2;
  g_userData.stages[0].questions[0].starNum = 3;
  ListLayer* l = open(1);
  ASSERT_FALSE(DBUtil::m_poemTableData.empty());

  auto* title0 = dynamic_cast<Label*>(part(l, 0, ListLayer::kTitleTag));
  auto* title1 = dynamic_cast<Label*>(part(l, 1, ListLayer::kTitleTag));
  auto* title2 = dynamic_cast<Label*>(part(l, 2, ListLayer::kTitleTag));
  ASSERT_TRUE(title0 && title1 && title2);
  EXPECT_EQ(title0->getString(), DBUtil::m_poemTableData[0].title);
  EXPECT_TRUE(title0->isVisible());
  EXPECT_EQ(title1->getString(), "            ?");  // the newest open pass
  EXPECT_TRUE(title1->isVisible());
  EXPECT_FALSE(title2->isVisible());

  EXPECT_EQ(part(l, 0, ListLayer::kRowBackgroundTag)->describe(), "item_bg.png");
  EXPECT_EQ(part(l, 2, ListLayer::kRowBackgroundTag)->describe(), "item_bg_dis.png");
  EXPECT_EQ(part(l, 0, ListLayer::kStarTag)->describe(), "star3.png");
  EXPECT_EQ(part(l, 1, ListLayer::kStarTag)->describe(), "star0.png");
  EXPECT_EQ(dynamic_cast<Label*>(part(l, 2, ListLayer::kNumberTag))->getString(), "3. ");
}

TEST_F(ListLayerTest, MissingVersesGiveNumberedRowsWithoutTitles) {
  // Must come before open(), which loads the verses; the numbers and the question mark then have
  // to come from progress alone.
  DBUtil::closeDB();  // nothing to read from
  ListLayer* l = open(2);
  EXPECT_TRUE(DBUtil::m_poemTableData.empty());
  auto* newest = dynamic_cast<Label*>(part(l, 0, ListLayer::kTitleTag));
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->getString(), "            ?");
  EXPECT_EQ(dynamic_cast<Label*>(part(l, 0, ListLayer::kNumberTag))->getString(), "1. ");
}

TEST_F(ListLayerTest, OnlyOpenRowsStartAPass) {
  g_userData.stages[0].enableQuestionNum = 1;
  ListLayer* l = open(1);
  audio().clear();
  // {710, 120} is the row size, so the tap lands at (355, 60) within the row.
  run().tap(menutest::rowCentre(l->tableView()->cellAtIndex(1), {710, 120}));
  EXPECT_TRUE(audio().effects().empty());
  EXPECT_NE(find("ListLayer"), nullptr);
  // A locked verse says why instead of doing nothing, in the verse's own word (首, not 关).
  EXPECT_NE(l->getChildByTag(LockedToast::kTag), nullptr);
  bool said = false;
  for (const auto& e : scene()) said |= e.text == "完成上一首后解锁";
  EXPECT_TRUE(said);

  // Tapped with no wait after the locked row, so the toast must not swallow touches.
  run().tap(menutest::rowCentre(l->tableView()->cellAtIndex(0), {710, 120}));
  EXPECT_EQ(audio().effects(), std::vector<std::string>{"click.mp3"});
  auto* loading = dynamic_cast<LoadingScene*>(dir().getRunningScene());
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->targetPara().type, 2);
  EXPECT_EQ(loading->targetPara().chapter, 1);
  // Passes count from 1, so row 0 starts pass 1.
  EXPECT_EQ(loading->targetPara().pass, 1);
}

TEST_F(ListLayerTest, OpensWithTheNewestOpenPassWhollyInsideTheTable) {
  const int sizes[] = {80, 93, 101, 101};
  for (int chapter = 1; chapter <= 4; ++chapter) {
    const int size = sizes[chapter - 1];
    // The values lie on both sides of 8, where scrolling starts, and of the chapter's end; size +
    // 1 stands for every verse finished.
    for (int openPasses : {1, 7, 8, 10, 40, size - 1, size, size + 1}) {
      SCOPED_TRACE(testing::Message() << "chapter " << chapter << " open " << openPasses);
      g_userData.stages[chapter - 1].enableQuestionNum = openPasses;
      ListLayer* l = open(chapter);
      TableView* t = l->tableView();
      if (openPasses < 8) {  // the table's own first rows
        // For chapter 1 this is 1070 - 80 * 120 = -8530, which puts row 0 at the top edge.
        EXPECT_NEAR(t->getContentOffset().y, 1070 - size * 120.0f, 0.01);
        continue;
      }
      // Capped at the last row: 81 open of 80 gives index 79.
      const long newest = std::min(openPasses, size) - 1;
      TableViewCell* cell = t->cellAtIndex(newest);
      ASSERT_NE(cell, nullptr) << "the newest open pass is not on screen";
      const float bottom = cell->convertToWorldSpace({0, 0}).y;
      const float viewBottom = t->convertToWorldSpace({0, 0}).y;
      EXPECT_GE(bottom, viewBottom - 0.01);
      EXPECT_LE(bottom + 120, viewBottom + 1070 + 0.01);
    }
  }
}

TEST_F(ListLayerTest, ListNeverShowsSpaceBeyondItsRows) {
  ListLayer* l = open(1);
  TableView* t = l->tableView();
  // The offset with the first row at the top; anything lower would show a gap above it.
  const float lowest = t->getViewSize().height - t->getContentSizeOfContainer().height;
  run().drag({360, 900}, {360, 300}, 0.3);
  run().wait(0.5);
  EXPECT_GE(t->getContentOffset().y, lowest - 0.01);
  // A positive offset would lift the last row off the bottom edge, so it must be clamped to 0.
  t->setContentOffset({0, 50});
  EXPECT_FLOAT_EQ(t->getContentOffset().y, 0);
}
