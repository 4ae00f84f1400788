// From a fresh store: the first idiom level, the first verse and the first crossword won on their
// real play screens. Each board says which level it is; afterwards the level pages mark them
// finished with their stars and the book lists what they taught, each row opening its page.
#include <gtest/gtest.h>

#include "engine/core/Label.h"
#include "menus/BoardCaption.h"
#include "menus/BookEntryDlgLayer.h"
#include "menus/BookLayer.h"
#include "menus/LevelView.h"
#include "menus/Screens.h"
#include "ppl/Box.h"
#include "ppl/GameLayer.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tests/game/xxl/XxlTestSupport.h"
#include "tz/ChengYu_Box.h"
#include "tz/TZ_Box.h"
#include "tz/TZ_FinishDlgLayer.h"
#include "tz/TZ_GameLayer.h"

using namespace eng;

namespace {

class BookPlaythroughTest : public xxltest::XxlTest {
 protected:
  std::string caption(Node* layer) {
    auto* l = layer ? layer->getChildByTag<Label>(BoardCaption::kTag) : nullptr;
    return l ? l->getString() : std::string();
  }

  void winXxlLevel1() {
    XXL_GameLayer* layer = start(1, 1);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(caption(layer), "第一章 第1关");
    run().wait(xxltest::kFlyIn);
    solveAll();
    run().wait(1.0);
    ASSERT_NE(dialog(), nullptr);
    xxlStars_ = layer->starsCaught();
  }

  void winVerse1() {
    g_readGameData();
    DBUtil::getPoemData(1);
    PassPara para{GAME_TYPE_PPL, 1, 1};
    dir().replaceScene(LoadingScene::sceneWithTargetPara(para));
    run().frames(2);
    auto* layer = dynamic_cast<GameLayer*>(find("GameLayer"));
    ASSERT_NE(layer, nullptr);
    // The very first verse opens on the four tutorial pages.
    for (int page = 0; page < 4; ++page) {
      run().tap({360, 640});
      run().wait(0.6);
    }
    run().wait(5.2);
    EXPECT_EQ(caption(layer), "第一卷 第1首");
    const QiPan& pan = layer->qiPan();
    auto wrong = [&](int t) {
      const auto& tile = pan.tiles[t];
      return tile.type == BOX_TYPE_CHAR && tile.state != BOX_STATE_OK &&
             pan.answers[tile.row][tile.col] != tile.zi;
    };
    // Each exchange puts a tile where it belongs, until nothing is out of place.
    for (int guard = 0; guard < 60 && !layer->getChildByTag(GameLayer::kDialogTag); ++guard) {
      int a = -1, b = -1;
      for (int i = 0; i < pan.tileCount() && a < 0; ++i) {
        if (!wrong(i)) continue;
        const std::string want = pan.answers[pan.tiles[i].row][pan.tiles[i].col];
        for (int j = 0; j < pan.tileCount(); ++j)
          if (j != i && wrong(j) && pan.tiles[j].zi == want) {
            a = i;
            b = j;
            break;
          }
      }
      if (a < 0) break;
      run().tap(centreOf(layer->boxes()[a]));
      run().tap(centreOf(layer->boxes()[b]));
      run().wait(0.7);
    }
    run().wait(3.0);  // the result follows the last tile after a pause
    ASSERT_NE(layer->getChildByTag(GameLayer::kDialogTag), nullptr);
  }

  void winCrossword1() {
    PassPara para{GAME_TYPE_TZ, 1, 1};
    dir().replaceScene(LoadingScene::sceneWithTargetPara(para));
    run().frames(2);
    TZ_GameLayer* layer = g_tzLayer;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(caption(layer), "第一章 第1关");
    run().wait(1.0);
    for (const tz::Idiom& i : layer->model().idioms()) crosswordIdioms_.push_back(i.term);
    for (int i = 0; i < static_cast<int>(layer->model().cells().size()); ++i) {
      if (!g_tzLayer || g_tzLayer->model().cell(i).ok) continue;
      run().tap(centreOf(g_tzLayer->cells()[i]));
      run().tap(centreOf(g_tzLayer->keyFor(g_tzLayer->model().cell(i).sm)));
    }
    run().wait(0.5);
    ASSERT_TRUE(g_tzLayer && g_tzLayer->model().complete());
    // Its result lists what it taught.
    auto* dlg = g_tzLayer->getChildByTag<TZ_FinishDlgLayer>(TZ_GameLayer::kDialogTag);
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(dlg->panel()->getChildByTag(TZ_FinishDlgLayer::kIdiomsTag), nullptr);
  }

  // Level button i of the level pages of a game's chapter 1.
  LsTouch* levelButton(int type, int i) {
    dir().replaceScene(LevelView::scene(type, 1));
    run().wait(0.6);
    auto* view = dynamic_cast<LevelView*>(find("LevelView"));
    return view ? view->getScrollView()->getContainer()->getChildByTag<LsTouch>(i) : nullptr;
  }
  int starsOn(LsTouch* button) {
    int n = 0;
    for (int k = 0; k < 3; ++k)
      if (Node* s = button->getDisplay()->getChildByTag(LevelView::kStarTag + k))
        n += s->describe() == "level/star_on.png";
    return n;
  }

  std::vector<std::string> shownTitles(BookLayer* b) {
    std::vector<std::string> out;
    for (const book::Entry* e : b->shown()) out.push_back(e->title);
    return out;
  }
  // Every row of the tab on screen opens the page of its own entry.
  void everyRowOpensItsPage(BookLayer* b) {
    for (long row = 0; row < static_cast<long>(b->shown().size()); ++row) {
      SCOPED_TRACE(b->shown()[row]->title);
      TableViewCell* cell = b->tableView()->cellAtIndex(row);
      ASSERT_NE(cell, nullptr);
      run().tap(menutest::rowCentre(cell, {660, BookLayer::kRowHeight}));
      run().wait(0.3);
      BookEntryDlgLayer* page = b->entryPage();
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->entry().title, b->shown()[row]->title);
      EXPECT_FALSE(BookEntryDlgLayer::pageText(page->entry()).empty());
      page->close(nullptr);
      run().frames(1);
    }
  }

  int xxlStars_ = -1;
  std::vector<std::string> crosswordIdioms_;
};

TEST_F(BookPlaythroughTest, FirstWinsInEveryGameShowOnTheLevelPagesAndFillTheBook) {
  winXxlLevel1();
  winVerse1();
  winCrossword1();
  ASSERT_FALSE(HasFatalFailure());

  // The level pages: finished, with the stars earned; the next level is the newest open one.
  LsTouch* xxl1 = levelButton(GAME_TYPE_XXL, 0);
  ASSERT_NE(xxl1, nullptr);
  EXPECT_NE(xxl1->getDisplay()->getChildByTag(LevelView::kDoneTag), nullptr);
  EXPECT_EQ(starsOn(xxl1), xxlStars_);
  EXPECT_NE(levelButton(GAME_TYPE_XXL, 1)->getDisplay()->getChildByTag(LevelView::kCurrentTag),
            nullptr);
  LsTouch* tz1 = levelButton(GAME_TYPE_TZ, 0);
  ASSERT_NE(tz1, nullptr);
  EXPECT_NE(tz1->getDisplay()->getChildByTag(LevelView::kDoneTag), nullptr);
  EXPECT_GE(starsOn(tz1), 1);

  // The book, from the start menu.
  g_showStartMenu();
  run().wait(2.5);
  run().tap({80, 472});
  run().wait(0.7);
  auto* b = dynamic_cast<BookLayer*>(find("BookLayer"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(shownTitles(b),
            (std::vector<std::string>{"守株待兔", "大吃一惊", "名副其实", "浩浩荡荡"}));
  everyRowOpensItsPage(b);
  b->showTab(book::kVerses);
  EXPECT_EQ(shownTitles(b), std::vector<std::string>{"静夜思"});
  everyRowOpensItsPage(b);
  b->showTab(book::kCrosswords);
  EXPECT_EQ(shownTitles(b), crosswordIdioms_);
  everyRowOpensItsPage(b);
}

}  // namespace
